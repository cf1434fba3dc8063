// Dutch texts of the catalogue, Windows-1252 bytes exactly as stored.

#include "core/catalogue/text_catalogue_tables.h"

namespace vessilo {

namespace {
// Dutch rows, each key once, are found by a linear scan that takes the first match, and keys this
// table lacks show the English text. "ge\xEFmporteerd" needs no split because "m" is not a hex
// digit, whereas a following letter from a to f would be swallowed by the escape. In key 2002,
// "\\n \\n" becomes CR, space, CR on lookup. Every "&" is removed after the values go in, so
// "&Verder>>" shows as "Verder>>".
const CatalogueEntry kEntries[] = {
    {1, "Importeren Assistent"},
    {20, "&Verder>>"},
    {21, "<<&Terug"},
    {22, "&Annuleren"},
    {23, "&OK"},
    {24, "&Klaar"},
    {25, "&Beeindigen"},
    {27, "&Select"},
    {30, "Instellingen"},
    {31, "&Alle"},
    {32, "&Geen"},
    {50, "AAN"},
    {51, "UIT"},
    {100, "Sluit '%s1' aan op %s2"},
    {101, "Zet de meter <%s1>"},
    {102, "Zet de meter in PC-modus"},
    {103, "Druk op '%s1' op de meter"},
    {104, "Wanneer de meter '%s1' toont, klik dan op '%s2'"},
    {105, "De meter schakelt vanzelf in"},
    {108, "Wanneer u klaar bent, druk op 'Volgende>>' om verder te gaan"},
    {800, "Alle import bronnen"},
    {801, "Bloedglucosemeters"},
    {802, "Bloeddruk meter"},
    {803, "Insuline pompen"},
    {804, "Andere meter"},
    {805, "Bestand import"},
    {1000, "VERDER>"},
    {1010, "Even geduld aub"},
    {1020, "Gegevens worden ge\xEFmporteerd... (%s1)..."},
    {1022, "Sluit een van de volgende meters aan op de PC.\\n%s1"},
    {1023, "Selecteer het bestand om te importeren"},
    {1024, "Selecteer de invoer type"},
    {1025, "Selecteer de gegevensbron"},
    {1026, "Kies Bestand importeren"},
    {1027, "Select Import Type"},
    {1028, "Komen meter"},
    {1029, "Meter zoeken op %s1"},
    {1030, "Meter gevonden (%s1)..."},
    {1034, "Data-overdracht succesvol"},
    {1035, "Data-overdracht onvolledig"},
    {1056,
     "De gegevens voor verschillende gebruikers beschikbaar \\nSelecteer, welke gegevens moeten "
     "worden verwerkt.."},
    {1057, "Gebruiker selecteren"},
    {1058, "Gebruiker"},
    {1500, "Glucose"},
    {1502, "Insuline"},
    {1503, "Maaltijden"},
    {1504, "Beweging"},
    {1505, "Bloeddruk"},
    {1517, "Gewicht"},
    {1518, "(%s1)"},
    {2001, "Er is een fout opgetreden tijdens de gegevensoverdracht"},
    {2002,
     "De meter '%s1' kon niet worden gevonden \\n \\nControleer ervoor dat de meting correct is "
     "aangesloten en de kabelaansluitingen in orde n \\nWilt \\ er ook voor zorgen dat er "
     "voldoende vermogen (batterij). . "},
    {2003, "Import-proces is geannuleerd \\n \\n."},
    {2004,
     "Kan niet importeren het bestand \\n \\nControleer zeker, dat het bestand is in de vereiste "
     "bestandsformaat (%s1)."},
    {2005,
     "Zorg ervoor dat de interface kabel moet naar behoren worden ge\xEFnstalleerd en moet "
     "werken.\\nDe toegewezen COM-poort mag niet worden gebruikt door een andere toepassing."},
    {2006,
     "%s1 van %s2 records konden niet van het apparaat worden gelezen.\\n\\nDe gelezen records "
     "zijn overgedragen, de ontbrekende niet.\\nControleer de verbinding en draag de gegevens "
     "opnieuw over."},
    {2501, "Exporteren naar: %s1"},
    {2502,
     "De gegevens konden niet aan %s1 worden overgedragen: het bestand '%s2' kon niet worden "
     "geschreven.\\n\\nZorg ervoor dat de importmap bestaat en dat erin geschreven mag worden."},
    {2550, "Controleer de datum- en tijdinstelling van de meter! Tijdverschil met de PC: %s1 min."},
    {3000, "Serienummer"},
    {3001, "Gegevensbron"},
    {3002, "Overgedragen gegevens"},
    {3003, "Tijd van de meter"},
    {3004, "Tijdverschil met de PC"},
    {3005, "Datum van overdracht"},
    {3007, "Poort"},
    {3008, "Beschadigd"},
    {3010, "Softwareversie"},
    {3011, "EE-versie"},
};
}  // namespace

// Chosen for language 5, which comes from primary language 0x13. Language 4 has no table, so it
// shows English for every key. Example: key 1518 with "12" gives "(12)", and key 1029 with "COM1"
// gives "Meter zoeken op COM1".
CatalogueTable DutchTexts() {
    // The count is computed at compile time from the array's size, so rows can change without
    // touching this. The static array keeps the returned pointer valid for the whole run.
    return {kEntries, sizeof kEntries / sizeof kEntries[0]};
}

}  // namespace vessilo
