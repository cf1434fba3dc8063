// French texts of the catalogue, Windows-1252 bytes exactly as stored.

#include "core/catalogue/text_catalogue_tables.h"

namespace vessilo {

namespace {
// Rows pair a key with its French text and are found by a linear scan that stops at the first
// match. Keys absent here, 2501 among them, fall back to the English row, so GetText(2501, "X") in
// French gives "Export to: X". A literal breaks after a hex escape whenever the next letter is a
// hex digit, as in "donn\xE9" "es", because the escape would take the "e" into its value. Before
// an "r" or a space, as in "s\xE9lectionner", no break is needed.
const CatalogueEntry kEntries[] = {
    {1,
     "Assistant pour l'importation de donn\xE9"
     "es"},
    {20, "&Suivant>>"},
    {21, "<< &Retour"},
    {22, "&Annuler"},
    {23, "&OK"},
    {24, "&Finir"},
    {25, "&Quitter"},
    {27, "&Choisir"},
    {30, "Settings"},
    {31, "Toutes"},
    {32, "Aucun"},
    {50, "MARCHE"},
    {51, "ARR\xCAT"},
    {100, "Veuillez connecter '%s1' au %s2"},
    {101, "Mettre le lecteur sur <%s1>"},
    {102, "Mettre le lecteur en mode PC"},
    {103, "Appuyez sur '%s1' sur le lecteur"},
    {104,
     "Lorsque l'\xE9"
     "cran du lecteur affiche '%s1', cliquez sur '%s2'"},
    {105, "Le lecteur s'allume automatiquement"},
    {108, "Pour continuer, appuyez sur <Suivant> "},
    {800, "Toutes les sources d'importation"},
    {801, "Lecteurs de glyc\xE9mie"},
    {802, "Tensiom\xE8tres"},
    {803, "Les pompes \xE0 insuline"},
    {804, "Autres m\xE8tres"},
    {805, "Importation de fichiers"},
    {1000, "SUIVANT>"},
    {1010, "Svp patienter ..."},
    {1020,
     "Importation des donn\xE9"
     "es en cours... (%s1)..."},
    {1022, "Veuillez connecter l'un des lecteurs suivants au PC.\\n%s1"},
    {1023, "Svp s\xE9lectionner le fichier \xE0 importer"},
    {1024, "Svp pla\xEEt s\xE9lectionner le type d'importation"},
    {1025,
     "Svp s\xE9lectionner la source de donn\xE9"
     "es"},
    {1026, "Svp s\xE9lectionner le fichier"},
    {1027, "Svp s\xE9lectionner le type de l'importation"},
    {1028,
     "Connecter le l\xE9"
     "cteur"},
    {1029, "Recherche du lecteur sur %s1"},
    {1030, "Lecteur d\xE9tect\xE9 (%s1)..."},
    {1034,
     "Le transfert de donn\xE9"
     "es avec succ\xE8s"},
    {1035,
     "Transfert de donn\xE9"
     "es incomplet"},
    {1056,
     "Donn\xE9"
     "es disponibles pour les diff\xE9rents utilisateurs.\\nSvp choisir, quelles donn\xE9"
     "es doivent \xEAtre trait\xE9"
     "es."},
    {1057, "S\xE9lectionnez l'utilisateur"},
    {1058, "Utilisateur"},
    {1500, "Glyc\xE9mie"},
    {1502, "Insuline"},
    {1503, "Repas"},
    {1504, "Activit\xE9 physique"},
    {1505, "Tension"},
    {1517, "Poids"},
    {1518, "(%s1)"},
    {2001,
     "Une erreur s'est produite pendant le transfert de donn\xE9"
     "es"},
    {2002,
     "Le l\xE9"
     "cteur %s1 n'a pu \xEAtre trouv\xE9"
     "e \\n\\nVeuillez faire en sorte que le l\xE9"
     "cteur est correctement connect\xE9 et les connexions des c\xE2"
     "bles sont en ordre \\n \\nVoulez aussi s'assurer qu'il ya assez de puissance."},
    {2003, "Le processus d'importation a \xE9t\xE9 annul\xE9 \\n\\n"},
    {2004,
     "Couldn't import the file\\n\\nPlease make sure, that the file is in required file format "
     "(%s1)."},
    {2005,
     "Please make sure, that the interface cable must be installed properly and must be working. "
     "The assigned COM port must not be in use by another application."},
    {2006,
     "%s1 des %s2 enregistrements n'ont pas pu \xEAtre lus depuis l'appareil.\\n\\nLes "
     "enregistrements lus ont \xE9t\xE9 transf\xE9r\xE9s, les manquants non.\\nVeuillez "
     "v\xE9rifier la connexion et recommencer le transfert."},
    {2502,
     "Les donn\xE9"
     "es n'ont pas pu \xEAtre transmises \xE0 %s1 : le fichier '%s2' n'a pas pu \xEAtre \xE9"
     "crit.\\n\\nVeuillez vous assurer que le dossier d'importation existe et qu'il est "
     "accessible en \xE9"
     "criture."},
    {2550,
     "Veuillez v\xE9rifier la date et l'heure du lecteur ! \xC9"
     "cart avec le PC : %s1 min."},
    {3000, "N\xB0 de s\xE9rie"},
    {3001,
     "Source des donn\xE9"
     "es"},
    {3002,
     "Donn\xE9"
     "es transf\xE9r\xE9"
     "es"},
    {3003, "Heure du lecteur"},
    {3004,
     "\xC9"
     "cart horaire avec le PC"},
    {3005, "Date du transfert"},
    {3007, "Port"},
    {3008, "Corrompues"},
    {3010, "Version du logiciel"},
    {3011, "Version EE"},
};
}  // namespace

// Chosen for language 2, which LanguageNumberForPrimaryLanguage gives for primary language 0x0C.
// Example: key 1029 with "COM3" gives "Recherche du lecteur sur COM3". Keys 31 and 32 carry no
// "&", so they show exactly as stored.
CatalogueTable FrenchTexts() {
    // The pointer and count come from the static array, and the size division is a compile-time
    // constant, so rows can be added or removed without touching this. The "\\n" escapes in the
    // rows become CRs only when a text is looked up; for example, key 2003 ends in two CRs.
    return {kEntries, sizeof kEntries / sizeof kEntries[0]};
}

}  // namespace vessilo
