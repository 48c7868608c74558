#pragma once
// A reply of the publisher's REST API: a status, a message and typed data.

#include <optional>
#include <string>

namespace KavoUtils::Data::API {

enum class APIStatus { OK = 0, ERROR = 1 };

template <class T>
struct APIResponse {
    APIStatus Status = APIStatus::ERROR;
    std::string Message;
    /// None when the reply carried no data (or was an error).
    std::optional<T> Data;
};

}  // namespace KavoUtils::Data::API
