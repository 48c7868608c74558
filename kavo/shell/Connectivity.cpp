#include "kavo/shell/Connectivity.h"

namespace KavoUtils::Interface {

// The connectivity checker arrives with the network services; until it runs, nothing is checking.
bool Connectivity::isChecking() { return false; }

}  // namespace KavoUtils::Interface
