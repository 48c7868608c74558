/*
 * Opens the general log file once _FolderPath holds the default log folder.
 */
#include "kavo/logging/DefaultFileWriter.h"

namespace KavoUtils::Common::Logging::File {

DefaultFileWriter::DefaultFileWriter() : LogFileWriter("GENERAL"), _FolderPath(GetDefaultLogFolder()) {
    CreateFile();
}

}  // namespace KavoUtils::Common::Logging::File
