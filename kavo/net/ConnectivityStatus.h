#pragma once
// Whether the application has internet access, as the connectivity checker last found.

namespace KavoUtils::Data::Connectivity {

enum class ConnectivityStatus {
    NOT_CHECKED = 0,    // no check has run
    CHECKING = 1,       // a check is running
    CONNECTED = 2,      // internet access found
    NOT_CONNECTED = 3,  // no internet access
};

/// "NOT_CHECKED", "CHECKING", "CONNECTED" or "NOT_CONNECTED".
const char* ToString(ConnectivityStatus status);

}  // namespace KavoUtils::Data::Connectivity
