#pragma once

#include <stdlib.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace quorvel::test {

// Sets and unsets environment variables and puts every one it touched back as it was when the
// guard goes, so no case leaks its folders or time zone into the next.
class EnvironmentGuard {
public:
    EnvironmentGuard() = default;
    EnvironmentGuard(const EnvironmentGuard&) = delete;
    EnvironmentGuard& operator=(const EnvironmentGuard&) = delete;
    ~EnvironmentGuard() {
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
            if (it->second) {
                ::setenv(it->first.c_str(), it->second->c_str(), 1);
            } else {
                ::unsetenv(it->first.c_str());
            }
        }
        ::tzset();
    }

    void set(const std::string& name, const std::string& value) {
        remember(name);
        ::setenv(name.c_str(), value.c_str(), 1);
        ::tzset();
    }
    void unset(const std::string& name) {
        remember(name);
        ::unsetenv(name.c_str());
        ::tzset();
    }
    // Sets the variable when `value` is given, unsets it otherwise.
    void assign(const std::string& name, const char* value) {
        value ? set(name, value) : unset(name);
    }

    // Puts the variable back at the end though the case changes it by other means.
    void keep(const std::string& name) { remember(name); }

private:
    void remember(const std::string& name) {
        for (const auto& entry : saved_) {
            if (entry.first == name) return;
        }
        const char* value = ::getenv(name.c_str());
        saved_.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
    }

    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

}  // namespace quorvel::test
