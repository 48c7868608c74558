/*
 * Supplies the English wording for the labels used by the video download and update steps. The
 * constructor fills the whole table, and the labels act as keys shared with other code:
 * VideoDownloader, for instance, puts "VIDEO_DOWNLOAD_CHECK" and "VIDEO_DOWNLOADING" into its
 * statusText. A label therefore has to keep its exact spelling, including "VIDEO_CEHCK_NOT_RUN".
 */
#include "kavo/product/LanguageProvider.h"

namespace KavoUtils::Interface {

// While downloading, VideoDownloader's statusText holds a label, a line break and a percentage, so
// only its first line matches a key here.
EnglishLanguageProvider::EnglishLanguageProvider() {
    // Adjacent literals are joined without a blank, so a text broken over two lines needs its
    // space before the closing quote, as in "try " followed by "again.". The trailing blanks of
    // "UPDATE_ETA" and "UPDATE_ERROR" are part of the text, and "{0}" marks the place of the
    // drive. The 20 seconds and 7 days are fixed wording and do not follow a setting changed
    // elsewhere.
    texts = {
        {"NO_SPACE",
         "Not enough free storage space, they will not work. Please restart the app to try again."},
        {"VIDEO_ERROR",
         "An error occurred while downloading the videos, they will not work. Please restart the app to try "
         "again."},
        {"VIDEO_COULD_NOT_VERIFY",
         "Could not connect to the internet to download the videos, they will be unavailable. Please restart "
         "the app to try again."},
        {"VIDEO_CEHCK_NOT_RUN", "Please restart the app to start downloading the videos."},
        {"MOBILE_VIDEO_PLAYBACK_MODE_STREAMING_ASSETS", "from memory"},
        {"MOBILE_VIDEO_PLAYBACK_MODE_FILE", "from file"},
        {"VIDEO_DOWNLOAD_CHECK", "Verifying files..."},
        {"VIDEO_DOWNLOADING", "Downloading files..."},
        {"UPDATE_ERROR_TITLE", "Error"},
        {"UPDATE_ERROR_SERVERS_VERSION", "Error while checking for updates. Please try again."},
        {"UPDATE_SPACE_DETECTION_ERROR",
         "An error occurred while checking available disk space. Please try again."},
        {"UPDATE_NO_DISK_SPACE_ERROR",
         "There is not enough space on drive \"{0}\" to download the update. Please free up space and try "
         "again."},
        {"UPDATE_DOWNLOAD_FOLDER_ERROR", "Error accessing the downloads folder. Please try again."},
        {"UPDATE_QUESTION_TITLE", "Update"},
        {"UPDATE_COMPLETE_TITLE", "ATTENTION!"},
        {"UPDATE_QUESTION_NEW_VERSION_EXISTS", "An update is available for this application."},
        {"UPDATE_QUESTION_DOWNLOAD_NOW", "Would you like to download it now?"},
        {"UPDATE_QUESTION_IGNORE_FOR_7_DAYS", "Ignore this update for 7 days"},
        {"UPDATE_AUTO_FAILED_TITLE", "Automatic Update Error"},
        {"UPDATE_AUTO_FAILED_MESSAGE",
         "Automatic update failed. Would you like to open the product page to download it manually? (After "
         "downloading, you will need to close this application and run the downloaded file!)"},
        {"UPDATE_DOWNLOAD_ERROR",
         "An unknown error occurred while downloading the update. Please try again."},
        {"UPDATE_DOWNLOADING", "Downloading update..."},
        {"UPDATE_ETA", "Time remaining: "},
        {"UPDATE_ETA_CALCULATING", "calculating..."},
        {"UPDATE_STALLED", "The server has sent nothing for 20 seconds. Try again or cancel."},
        {"UPDATE_ERROR", "Received error: "},
        {"UPDATE_USER_CANCELLING", "The download was canceled by the user."},
        {"UPDATE_DOWNLOAD_COMPLETE",
         "The KAVO application will close and shortly the update installation will start. If the update does "
         "not start, please launch it manually! It can be found in the Downloads folder. \nPLEASE DO NOT "
         "RESTART THE APPLICATION BEFORE INSTALLING THE UPDATE! THIS MAY CAUSE THE UPDATE TO FAIL OR THE "
         "APPLICATION TO MALFUNCTION."},
    };
}

}  // namespace KavoUtils::Interface
