// German texts of the catalogue, Windows-1252 bytes exactly as stored.

#include "core/catalogue/text_catalogue_tables.h"

namespace vessilo {

namespace {
// Each row pairs a catalogue key with its German text. StoredText scans the rows in order and
// takes the first match, so a repeated key would hide the later row; the ascending order only aids
// reading. A literal is split after a hex escape when the next letter is a hex digit, because the
// escape would swallow that letter: "\xFC" and "b" must stay apart, while "\xE4t" or "\xDF " need
// no split. "\\n" is a backslash and an n in the stored text, not a newline, and %s1 to %s4 are
// filled by number wherever they stand in the sentence.
const CatalogueEntry kEntries[] = {
    {1,
     "Assistent zur Daten\xFC"
     "bertragung"},
    {20, "&Weiter >>"},
    {21,
     "<< &Zur\xFC"
     "ck"},
    {22, "&Abbruch"},
    {23, "&OK"},
    {24, "&Fertig"},
    {25, "&Beenden"},
    {27, "W\xE4hlen"},
    {30, "Einstellungen"},
    {31, "&Alle"},
    {32, "&Keine"},
    {50, "EIN"},
    {51, "AUS"},
    {100, "Bitte verbinden Sie '%s1' mit %s2"},
    {101, "Messger\xE4t auf <%s1> schalten"},
    {102, "Messger\xE4t in den PC-Modus versetzen"},
    {103,
     "Dr\xFC"
     "cken Sie '%s1' am Messger\xE4t"},
    {104, "Wenn das Messger\xE4t '%s1' anzeigt, klicken Sie auf '%s2'"},
    {105, "Das Messger\xE4t schaltet sich automatisch ein"},
    {108, "Klicken Sie auf WEITER, um zu beginnen"},
    {800, "Alle Datenquellen"},
    {801, "Blutzuckermessger\xE4te"},
    {802, "Blutdruckmessger\xE4te"},
    {803, "Insulinpumpen"},
    {804, "Andere Ger\xE4te"},
    {805, "Datei-Import"},
    {1000, "WEITER>"},
    {1010, "Bitte warten..."},
    {1020, "Datenimport l\xE4uft... (%s1)..."},
    {1022, "Bitte verbinden Sie eines der folgenden Messger\xE4te mit dem PC.\\n%s1"},
    {1023,
     "Bitte w\xE4hlen Sie die zu importierende Datei.\\nDiese mu\xDF in einem g\xFCltigen Format "
     "(%s1) vorliegen."},
    {1024, "Bitte w\xE4hlen Sie die Art des Imports"},
    {1025, "Bitte w\xE4hlen Sie die Datenquelle"},
    {1026, "Importdatei ausw\xE4hlen"},
    {1027, "Importtyp ausw\xE4hlen"},
    {1028, "Messger\xE4t verbinden"},
    {1029, "Suche Messger\xE4t an %s1"},
    {1030, "Messger\xE4t gefunden (%s1)..."},
    {1034,
     "Daten\xFC"
     "bertragung erfolgreich"},
    {1035,
     "Daten\xFC"
     "bertragung unvollst\xE4ndig"},
    {1056,
     "Es sind Daten f\xFCr mehrere Benutzer enthalten.\\nBitte w\xE4hlen Sie die Benutzer aus, "
     "deren Daten \xFC"
     "bernommen werden sollen."},
    {1057, "Benutzerauswahl"},
    {1058, "Benutzer"},
    {1500, "Blutzucker"},
    {1502, "Insulin"},
    {1503, "Mahlzeiten"},
    {1504, "Sport"},
    {1505, "Blutdruck"},
    {1517, "Gewicht"},
    {1518, "davon %s1"},
    {2001,
     "Fehler bei der Daten\xFC"
     "bertragung"},
    {2002,
     "Das Messger\xE4t '%s1' konnte nicht gefunden werden!\\n\\nBitte stellen Sie sicher, da\xDF "
     "das Messger\xE4t ordnungsgem\xE4\xDF mit dem PC verbunden ist und \xFC"
     "ber ausreichend Batteriekapazit\xE4t verf\xFCgt.\\n\\n"},
    {2003, "Importvorgang wurde abgebrochen.\\n\\n"},
    {2004,
     "Die angegebene Datei kann nicht importiert werden.\\n\\nBitte stellen Sie sicher, da\xDF "
     "diese tats\xE4"
     "chlich im ben\xF6tigten Format (%s1) vorliegt."},
    {2005,
     "Bitte beachten Sie auch, da\xDF das Interfacekabel ordnungsgem\xE4\xDF installiert und "
     "funktionsf\xE4hig ist. Der dem Kabel zugewiesene COM-Anschlu\xDF darf nicht durch andere "
     "Anwendungen blockiert sein."},
    {2006,
     "%s1 von %s2 Datens\xE4tzen konnten nicht vom Ger\xE4t gelesen werden.\\n\\nDie gelesenen "
     "Datens\xE4tze wurden \xFC"
     "bertragen, die fehlenden nicht.\\nBitte pr\xFC"
     "fen Sie die Verbindung und \xFC"
     "bertragen Sie die Daten erneut."},
    {2501, "Export nach: %s1"},
    {2502,
     "Die Daten konnten nicht an %s1 \xFC"
     "bergeben werden: Die Datei '%s2' konnte nicht geschrieben werden.\\n\\nBitte stellen Sie "
     "sicher, da\xDF der Importordner existiert und beschrieben werden darf."},
    {2550,
     "Bitte pr\xFC"
     "fen Sie Datum und Uhrzeit des Messger\xE4ts! Zeitabweichung zum PC: %s1 min."},
    {3000, "Seriennummer"},
    {3001, "Datenquelle"},
    {3002,
     "\xDC"
     "bertragene Daten"},
    {3003, "Uhrzeit des Messger\xE4ts"},
    {3004, "Zeitabweichung zum PC"},
    {3005,
     "Datum der Daten\xFC"
     "bertragung"},
    {3007, "Anschluss"},
    {3008, "Fehlerhaft"},
    {3010, "Softwareversion"},
    {3011, "EE-Version"},
};
}  // namespace

// Handed to StoredText for language 1. Example: key 1022 with the value "GM550" comes back as the
// sentence, then a CR, then "GM550". Key 20 loses its "&" and reads "Weiter >>". A key that is
// absent here takes the English text.
CatalogueTable GermanTexts() {
    // The element count is worked out at compile time from the array's size, so rows can be added
    // or removed with no other change. The array has static storage, so the returned pointer
    // outlives every call.
    return {kEntries, sizeof kEntries / sizeof kEntries[0]};
}

}  // namespace vessilo
