/*
 * Fills the provider with its Romanian messages, each stored under the key that identifies it. All
 * of it happens in the constructor, so a provider has its texts as soon as it exists and needs no
 * loading step. The keys are plain strings that the compiler does not check, so a key renamed here
 * has to be renamed wherever it is asked for.
 */
#include "kavo/product/LanguageProvider.h"

// Written exactly as the product shows them: the comma-below letters (U+0219, U+021B), and the
// texts without diacritics kept without them.

namespace KavoUtils::Interface {

RomanianLanguageProvider::RomanianLanguageProvider() {
    // The assignment replaces whatever the container held before. Neighbouring literals are joined
    // with nothing between them, so a sentence broken over two lines needs its own blank at the
    // break: "Vă rugăm să " and "reporniți" would otherwise run together. Keep the {0} in
    // UPDATE_NO_DISK_SPACE_ERROR, which marks the place of the disk, and the closing blank of
    // "Timp ramas: " and "Eroarea primita: ". The 7 days and the 20 seconds are plain words here,
    // so a change to either period needs a change of text too.
    texts = {
        {"NO_SPACE",
         "Nu ați avut destul spațiu pentru a descărca animațiile, acestea vor fi indisponibile. Vă rugăm să "
         "reporniți aplicația pentru a reîncerca."},
        {"VIDEO_ERROR",
         "S-a produs o eroare la descărcarea animațiilor, acestea vor fi indisponibile. Vă rugăm să "
         "reporniți aplicația pentru a reîncerca."},
        {"VIDEO_COULD_NOT_VERIFY",
         "Nu aveți conexiune la internet pentru a descărca animațiile, acestea vor fi indisponibile. Vă "
         "rugăm să reporniți aplicația pentru a reîncerca."},
        {"VIDEO_CEHCK_NOT_RUN", "Vă rugăm să reporniți aplicația pentru a descărca animațiile."},
        {"MOBILE_VIDEO_PLAYBACK_MODE_STREAMING_ASSETS", "din memorie"},
        {"MOBILE_VIDEO_PLAYBACK_MODE_FILE", "din fișier"},
        {"VIDEO_DOWNLOAD_CHECK", "Se verifică fișierele..."},
        {"VIDEO_DOWNLOADING", "Se descarcă animațiile..."},
        {"UPDATE_ERROR_TITLE", "Eroare"},
        {"UPDATE_ERROR_SERVERS_VERSION", "Eroare la interogarea ultimei versiuni."},
        {"UPDATE_SPACE_DETECTION_ERROR", "Eroare la interogarea spatiului disponibil pe disc."},
        {"UPDATE_NO_DISK_SPACE_ERROR",
         "Nu aveti suficient spatiu pe disc-ul \"{0}\" pentru a descarca actualizarea. Va rugam sa eliberati "
         "spatiu si sa incercati din nou!"},
        {"UPDATE_DOWNLOAD_FOLDER_ERROR", "Eroare la accesarea folderului de descarcari."},
        {"UPDATE_QUESTION_TITLE", "Actualizare"},
        {"UPDATE_COMPLETE_TITLE", "ATENTIE!"},
        {"UPDATE_QUESTION_NEW_VERSION_EXISTS", "Este disponibila o actualizare pentru aceasta aplicatie."},
        {"UPDATE_QUESTION_DOWNLOAD_NOW", "Doriti sa o descarcati acum?"},
        {"UPDATE_QUESTION_IGNORE_FOR_7_DAYS", "Ignora actualizarea pentru 7 zile."},
        {"UPDATE_AUTO_FAILED_TITLE", "Eroare la actualizarea automata"},
        {"UPDATE_AUTO_FAILED_MESSAGE",
         "Actualizarea automata a esuat. Doriti sa deschideti pagina produsului sa descarcati manual? (Dupa "
         "descarcare va fi necesar sa inchideti aceasta aplicatie si sa rulati fisierul descarcat.)"},
        {"UPDATE_DOWNLOAD_ERROR", "Descarcarea actualizarii a esuat."},
        {"UPDATE_DOWNLOADING", "Se descarca actualizarea..."},
        {"UPDATE_ETA", "Timp ramas: "},
        {"UPDATE_ETA_CALCULATING", "se calculeaza..."},
        {"UPDATE_STALLED", "Serverul nu a trimis nimic de 20 de secunde. Incercati din nou sau anulati."},
        {"UPDATE_ERROR", "Eroarea primita: "},
        {"UPDATE_USER_CANCELLING", "Descarcarea a fost anulata de utilizator."},
        {"UPDATE_DOWNLOAD_COMPLETE",
         "Aplicatia KAVO se va inchide si in scurt timp va porni instalarea actualizarii. Daca actualizarea "
         "nu porneste, va rugam sa o porniti manual! Aceasta se gaseste in folderul Downloads (directorul "
         "Descarcari). \nVA RUGAM SA NU REPORNITI APLICATIA INAINTE DE A INSTALA ACTUALIZAREA! ACEST LUCRU "
         "POATE DUCE LA ESUAREA ACTUALIZARII SAU LA NEFUNCTIONAREA APLICATIEI."},
    };
}

}  // namespace KavoUtils::Interface
