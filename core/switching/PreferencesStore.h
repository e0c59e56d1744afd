#pragma once

#include <exception>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/dock/PlistValue.h"

namespace quorvel {

// A preferences domain that cannot be read or named.
class PreferencesError : public std::runtime_error {
public:
    enum class Kind {
        unreadable,     // the domain's file exists but is no readable property-list dictionary
        invalidDomain,  // the domain name cannot name a file of the preferences folder
    };
    PreferencesError(Kind kind, const std::string& message)
        : std::runtime_error(message), kind_(kind) {}
    Kind kind() const { return kind_; }

private:
    Kind kind_;
};

// The user's preferences, one domain at a time. Changes are made in memory and become lasting
// only when the domain is synchronised; reads see the domain as last loaded plus those changes.
// Values of kinds PlistValue has no case for are kept where they are stored, invisible here.
class PreferencesStore {
public:
    virtual ~PreferencesStore() = default;

    // Persists the domain's pending changes, then reloads the domain from its lasting form.
    // False when the changes could not be persisted; they are dropped then, so the domain shows
    // what is really stored. Throws PreferencesError when the stored domain cannot be read, and
    // PlistError(write), with nothing stored, when a pending value cannot be stored exactly.
    virtual bool synchronize(const std::string& domain) = 0;
    // Why the last synchronize() that answered false could not persist the changes, as the
    // system said (a std::filesystem::filesystem_error for a file); null when it said nothing.
    virtual std::exception_ptr saveFailure() const { return nullptr; }

    // Every key of the domain, in ascending order. Throws PreferencesError like synchronize().
    virtual std::vector<std::string> keyList(const std::string& domain) = 0;

    // The values of those keys that the domain holds with a PlistValue form (absent keys and
    // values of other kinds are left out). Throws PreferencesError like synchronize().
    virtual DomainDictionary copyMultiple(const std::vector<std::string>& keys,
                                          const std::string& domain) = 0;

    // The value of one key as copyMultiple() sees it, without a copy: null when the key is absent
    // or its value has no PlistValue form. Valid until the store is next used. Throws
    // PreferencesError like synchronize().
    virtual const PlistValue* find(const std::string& key, const std::string& domain) = 0;

    // What copyMultiple(keyList(domain), domain) gives, moved out of the store where it can be:
    // a domain without pending changes is then forgotten, and loaded again when next used.
    // Throws PreferencesError like synchronize().
    virtual DomainDictionary takeAll(const std::string& domain) = 0;

    // In one step: removes every key of `remove`, then sets every member of `set`. A key that is
    // both removed and set ends up set.
    virtual void setMultiple(const DomainDictionary& set, const std::vector<std::string>& remove,
                             const std::string& domain) = 0;
};

}  // namespace quorvel
