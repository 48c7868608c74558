/*
 * Turns exception pointers into text and remembers tags for them. An exception_ptr cannot be
 * inspected directly, so the text methods rethrow it and read it in a handler, with a fixed text
 * for objects that are not a std::exception. Tags sit in one list shared by the whole process,
 * where SetTags writes and GetTags looks up under the same mutex.
 */
#include "kavo/logging/ExceptionInfo.h"

#include <cxxabi.h>

#include <cstdlib>
#include <deque>
#include <mutex>
#include <typeinfo>
#include <utility>

namespace KavoUtils::Common::Logging {

namespace {

// The ABI call allocates its result with malloc, so it has to be released with free, which also
// accepts the null of a failed call. On failure the mangled name is returned as it is.
std::string Demangle(const char* name) {
    int status = 0;
    char* out = abi::__cxa_demangle(name, nullptr, nullptr, &status);
    std::string result = (status == 0 && out) ? out : name;
    std::free(out);
    return result;
}

struct TagStore {
    // Enough for the exceptions being reported right now on every thread; older ones drop out so
    // the store never keeps exceptions alive for long.
    static constexpr std::size_t capacity = 64;
    std::mutex lock;
    std::deque<std::pair<std::exception_ptr, Tags>> entries;
};

TagStore& Store() {
    static TagStore* store = new TagStore();  // never destroyed: loggers may run during exit
    return *store;
}

void AppendText(std::string& out, const std::exception_ptr& exception, int depth) {
    try {
        std::rethrow_exception(exception);
    } catch (const std::exception& e) {
        if (depth > 0) out += "\n ---> ";
        out += Demangle(typeid(e).name());
        out += ": ";
        out += e.what();
        // Depths 0 to 16 are printed, so a chain shows at most 17 exceptions and the recursion
        // stays bounded.
        if (depth < 16) {
            if (auto* nested = dynamic_cast<const std::nested_exception*>(&e); nested && nested->nested_ptr())
                AppendText(out, nested->nested_ptr(), depth + 1);
        }
    } catch (...) {
        if (depth > 0) out += "\n ---> ";
        out += "unknown exception";
    }
}

}  // namespace

// Compares addresses: rethrowing the current exception gives the same object, so a match means `e`
// is a reference to it. A handler that caught by value holds a copy at another address and gets
// null, as does a call outside a handler.
std::exception_ptr ExceptionInfo::InFlight(const std::exception* e) {
    std::exception_ptr current = std::current_exception();
    if (!current) return nullptr;
    try {
        std::rethrow_exception(current);
    } catch (const std::exception& inFlight) {
        if (&inFlight == e) return current;
    } catch (...) {
    }
    return nullptr;
}

std::string ExceptionInfo::Text(const std::exception_ptr& exception) {
    std::string out;
    if (exception) AppendText(out, exception, 0);
    return out;
}

std::string ExceptionInfo::Message(const std::exception_ptr& exception) {
    if (!exception) return {};
    try {
        std::rethrow_exception(exception);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown exception";
    }
}

std::string ExceptionInfo::TypeName(const std::exception_ptr& exception) {
    if (!exception) return {};
    try {
        std::rethrow_exception(exception);
    } catch (const std::exception& e) {
        return Demangle(typeid(e).name());
    } catch (...) {
        return "unknown exception";
    }
}

void ExceptionInfo::SetTags(const std::exception_ptr& exception, const Tags& tags) {
    if (!exception) return;
    TagStore& store = Store();
    std::pair<std::exception_ptr, Tags> dropped;  // released after the lock, its destructor may report
    std::lock_guard lock(store.lock);
    // Two pointers are equal when they refer to the same exception object, so tagging it again
    // replaces its tags in place. The entry keeps its age and is not moved to the back.
    for (auto& [e, t] : store.entries) {
        if (e == exception) {
            t = tags;
            return;
        }
    }
    if (store.entries.size() >= TagStore::capacity) {
        dropped = std::move(store.entries.front());
        store.entries.pop_front();
    }
    store.entries.emplace_back(exception, tags);
}

std::optional<Tags> ExceptionInfo::GetTags(const std::exception_ptr& exception) {
    if (!exception) return std::nullopt;
    TagStore& store = Store();
    std::lock_guard lock(store.lock);
    for (const auto& [e, t] : store.entries)
        if (e == exception) return t;
    return std::nullopt;
}

}  // namespace KavoUtils::Common::Logging
