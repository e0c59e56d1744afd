/*
 * Answers file questions from the disk and application questions from the shared AppDirectory. An
 * empty input or a failed lookup gives false or nullopt.
 */
#include "platform/SystemLocator.h"

#include <filesystem>

#include "platform/AppDirectory.h"
#include "platform/BundleDirectory.h"

namespace quorvel {

namespace {

bool existsAt(const std::string& path) {
    // The error_code overload reports a failure, such as a folder that may not be searched, as
    // false; the other overload would throw.
    std::error_code error;
    return !path.empty() && std::filesystem::exists(path, error);
}

}  // namespace

SystemLocator::SystemLocator()
    : SystemLocator(std::make_shared<BundleDirectory>(BundleDirectory::fromEnvironment())) {}

SystemLocator::SystemLocator(std::shared_ptr<const AppDirectory> applications)
    : applications_(std::move(applications)) {}

bool SystemLocator::fileExists(const Url& url) const {
    return existsAt(url.path());
}

std::optional<Url> SystemLocator::appURL(const std::string& bundleID) const {
    // A null directory is allowed and finds no application.
    if (bundleID.empty() || !applications_) return std::nullopt;
    const std::optional<AppBundle> bundle = applications_->find(QString::fromStdString(bundleID));
    if (!bundle || bundle->path.isEmpty()) return std::nullopt;
    return Url::fromFilePath(bundle->path.toStdString(), true);
}

}  // namespace quorvel
