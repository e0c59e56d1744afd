#pragma once

#include <QString>
#include <expected>
#include <memory>
#include <mutex>

#include "platform/HttpClient.h"

class QLibrary;

namespace quorvel {

// The shared library that holds the application's network engine, loaded on first use from a
// fixed file beside the program; never from a place the environment or the input names. Once
// loaded it stays for the life of the process. Safe to use from any thread.
class NetworkModule {
public:
    // The module's file in the folder of the running program.
    static QString besideApplication();

    explicit NetworkModule(QString path);
    ~NetworkModule();
    NetworkModule(const NetworkModule&) = delete;
    NetworkModule& operator=(const NetworkModule&) = delete;

    const QString& path() const { return path_; }
    // Loads the module once; its engine maker, or why it cannot be had.
    std::expected<HttpEngineMaker, QString> maker();
    // Whether the module loads and offers an engine.
    bool isAvailable() { return maker().has_value(); }
    // Engines from this module for an HttpClient; the module must outlive the client.
    HttpClient::EngineSource engineSource();

private:
    QString path_;
    std::once_flag once_;
    std::unique_ptr<QLibrary> library_;
    std::expected<HttpEngineMaker, QString> maker_ = std::unexpected(QString());
};

}  // namespace quorvel
