// Italian texts of the catalogue, Windows-1252 bytes exactly as stored.

#include "core/catalogue/text_catalogue_tables.h"

namespace vessilo {

namespace {
// Italian rows, one per key, are found by a linear scan that takes the first match, and a key
// missing here gets the English text. Every escape such as "\xE0" or "\xE8" is followed here by a
// space, so none of these literals needs splitting; a following letter from a to f would have been
// taken into the escape. Each "\\n" stays two characters until lookup turns it into a CR. %s1 to
// %s4 are filled by number, not by position, so key 104 can place them wherever the sentence
// needs.
const CatalogueEntry kEntries[] = {
    {1, "Trasferimento Di Dati"},
    {20, "&Avanti >>"},
    {21, "<< &Indietro"},
    {22, "&Annulla"},
    {23, "&OK"},
    {24, "&Completato"},
    {25, "&Fine"},
    {27, "&Seleziona"},
    {30, "Impostazioni"},
    {31, "Tutti"},
    {32, "Nessun"},
    {50, "ACCESO"},
    {51, "SPENTO"},
    {100, "Collegare '%s1' al %s2"},
    {101, "Portare lo strumento su <%s1>"},
    {102, "Impostare lo strumento in modalit\xE0 PC"},
    {103, "Premere '%s1' sullo strumento"},
    {104, "Quando il display dello strumento mostra '%s1', fare clic su '%s2'"},
    {105, "Lo strumento si accende automaticamente"},
    {108, "Quando pronto, premere il tasto 'Avanti>>' di procedere"},
    {800, "Tutte le fonti di importazione"},
    {801, "Strumenti della glicemia"},
    {802, "Strumenti di pressione sanguigna"},
    {803, "Pompe di insulina"},
    {804, "Altri contatori"},
    {805, "File di importazione"},
    {1000, "AVANTI>"},
    {1010, "Attendere prego ..."},
    {1020, "Importazione dei dati in corso... (%s1)..."},
    {1022, "Collegare al PC uno dei seguenti strumenti.\\n%s1"},
    {1023, "Seleziona file"},
    {1024, "Seleziona di tipo di importazione"},
    {1025, "Seleziona origine dati"},
    {1026, "Seleziona file importa"},
    {1027, "Seleziona di tipo di importazione"},
    {1028, "Collegare lo strumento"},
    {1029, "Ricerca dello strumento su %s1"},
    {1030, "Strumento rilevato (%s1)..."},
    {1034, "Trasferimento di dati ha avuto successo"},
    {1035, "Trasferimento di dati incompleto"},
    {1056,
     "I dati disponibili per i diversi utenti.\\Si prega di selezionare quali dati devono essere "
     "trattati."},
    {1057, "Seleziona utente"},
    {1058, "Utente"},
    {1500, "Glicemia"},
    {1502, "Insulina"},
    {1503, "Pasti"},
    {1504, "Attivit\xE0 fisica"},
    {1505, "Pressione"},
    {1517, "Peso"},
    {1518, "(%s1)"},
    {2001, "Errore durante il trasferimento dei dati"},
    {2002,
     "Impossibile trovare lo strumento di misurazione '%s1'\\nVerificare che lo strumento di "
     "misurazione sia collegato e che i cavi siano connessi correttamente.\\nVerificare inoltre "
     "che la batteria abbia sufficiente carica."},
    {2003, "Importazione di dati ha avuto interrompo\\n\\n"},
    {2004,
     "Impossibile importare il file.\\n\\nPer favore assicurarsi che il file \xE8 in formato file "
     "richiesto (%s1)."},
    {2005,
     "Assicurisi prego, che avete installato correttamente il USB-driver richiesto per il cavo. "
     "Questo driver \xE8 spedito insieme al cavo del USB o pu\xF2 essere ottenuto dal fornitore "
     "del cavo."},
    {2006,
     "%s1 di %s2 record non sono stati letti dallo strumento.\\n\\nI record letti sono stati "
     "trasferiti, quelli mancanti no.\\nVerificare il collegamento e ripetere il trasferimento."},
    {2501, "Esportazione in: %s1"},
    {2502,
     "Non \xE8 stato possibile consegnare i dati a %s1: impossibile scrivere il file '%s2'.\\n\\n"
     "Assicurarsi che la cartella di importazione esista e sia accessibile in scrittura."},
    {2550, "Controllare data e ora dello strumento! Differenza rispetto al PC: %s1 min."},
    {3000, "Numero di serie"},
    {3001, "Origine dati"},
    {3002, "Dati trasferiti"},
    {3003, "Ora dello strumento"},
    {3004, "Differenza di orario rispetto al PC"},
    {3005, "Data del trasferimento"},
    {3007, "Porta"},
    {3008, "Danneggiati"},
    {3010, "Versione software"},
    {3011, "Versione EE"},
};
}  // namespace

// Chosen for language 3, which comes from primary language 0x10. Example: key 103 with "OK" gives
// "Premere 'OK' sullo strumento". Key 2003 ends in two CRs, and key 20 drops its "&" and reads
// "Avanti >>".
CatalogueTable ItalianTexts() {
    // The row count is fixed at compile time by dividing the array's size by one row's size. The
    // array lives for the whole run, so the pointer handed back never dangles.
    return {kEntries, sizeof kEntries / sizeof kEntries[0]};
}

}  // namespace vessilo
