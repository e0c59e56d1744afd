/*
 * Loads the network library on first demand and turns the function it exports into an engine
 * source for HttpClient. maker() keeps its outcome, whether function or error text, and the source
 * from engineSource() calls it before making an engine.
 */
#include "platform/NetworkModule.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibrary>

namespace quorvel {

QString NetworkModule::besideApplication() {
    return QDir(QCoreApplication::applicationDirPath())
        .filePath(QStringLiteral(QUORVEL_NETWORK_MODULE_NAME));
}

NetworkModule::NetworkModule(QString path) : path_(std::move(path)) {}

NetworkModule::~NetworkModule() = default;

std::expected<HttpEngineMaker, QString> NetworkModule::maker() {
    // Runs once even with several threads calling; the others wait for the result. A failed load
    // is not tried again.
    std::call_once(once_, [this] {
        // A bare name would send the loader searching its library paths.
        if (!QDir::isAbsolutePath(path_)) {
            maker_ = std::unexpected(
                QStringLiteral("The network module's place is not a full path: %1").arg(path_));
            return;
        }
        library_ = std::make_unique<QLibrary>(path_);
        if (!library_->load()) {
            maker_ = std::unexpected(QStringLiteral("The network module could not be loaded: %1")
                                         .arg(library_->errorString()));
            return;
        }
        // resolve() gives an untyped function pointer, so the exported function must have exactly
        // the signature of HttpEngineMaker.
        auto make = reinterpret_cast<HttpEngineMaker>(library_->resolve(httpEngineMakerName));
        if (!make) {
            maker_ = std::unexpected(
                QStringLiteral("The network module %1 has no network engine.").arg(path_));
            return;
        }
        maker_ = make;
    });
    return maker_;
}

HttpClient::EngineSource NetworkModule::engineSource() {
    // Captures this, so the module must outlive the source. Each call makes a new engine, owned by
    // the caller.
    return [this]() -> std::expected<std::unique_ptr<HttpEngine>, QString> {
        std::expected<HttpEngineMaker, QString> make = maker();
        if (!make) return std::unexpected(make.error());
        std::unique_ptr<HttpEngine> engine((*make)());
        if (!engine) return std::unexpected(QStringLiteral("The network module made no engine."));
        return engine;
    };
}

}  // namespace quorvel
