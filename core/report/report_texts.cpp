/*
 * Maps each Text value and a catalogue language number to a fixed UTF-8 string by indexing one
 * two-dimensional table. The Text's numeric value picks the row, and ColumnOf turns the language
 * number into the column. Weekday names come from a second table indexed the same way, and
 * DecimalSeparator and LanguageTag reuse ColumnOf, so every lookup agrees on which numbers count
 * as English. Any language number without its own column falls back to English. An out-of-range
 * Text or weekday value yields an empty string instead of a read past a table.
 */
#include "core/report/report_texts.h"

namespace vessilo::report {

namespace {

// The column order is the order of the strings within every row of kTexts and kWeekdays, and of
// the tags in LanguageTag. kColumns is not a language but the row width. A new language therefore
// needs a column placed before kColumns and a string in every row of both tables.
enum Column { kEn, kDe, kFr, kIt, kNl, kColumns };

// One row per Text, in its order: English, German, French, Italian, Dutch.
const char* const kTexts[][kColumns] = {
    {"Import report", "Importbericht", "Rapport d’importation", "Rapporto di importazione",
     "Importrapport"},
    {"Device", "Gerät", "Appareil", "Dispositivo", "Apparaat"},
    {"Serial number", "Seriennummer", "Numéro de série", "Numero di serie", "Serienummer"},
    {"Period", "Zeitraum", "Période", "Periodo", "Periode"},
    {"Imported at", "Importiert am", "Importé le", "Importato il", "Geïmporteerd op"},
    {"Time zone", "Zeitzone", "Fuseau horaire", "Fuso orario", "Tijdzone"},
    {"device clock", "Geräteuhr", "horloge de l’appareil", "orologio del dispositivo",
     "klok van het apparaat"},
    {"UTC offset", "Abstand zu UTC", "décalage UTC", "scostamento UTC", "verschil met UTC"},
    {"Summary", "Zusammenfassung", "Résumé", "Riepilogo", "Samenvatting"},
    {"Glucose readings", "Glukosewerte", "Mesures de glycémie", "Misurazioni della glicemia",
     "Glucosemetingen"},
    {"Mean glucose", "Mittlere Glukose", "Glycémie moyenne", "Glicemia media",
     "Gemiddelde glucose"},
    {"Below range", "Unter dem Zielbereich", "Sous la cible", "Sotto l’intervallo",
     "Onder het doelbereik"},
    {"In range", "Im Zielbereich", "Dans la cible", "Nell’intervallo", "Binnen het doelbereik"},
    {"Above range", "Über dem Zielbereich", "Au-dessus de la cible", "Sopra l’intervallo",
     "Boven het doelbereik"},
    {"Target range", "Zielbereich", "Plage cible", "Intervallo obiettivo", "Doelbereik"},
    {"from the device’s settings", "aus den Einstellungen des Geräts",
     "selon les réglages de l’appareil", "dalle impostazioni del dispositivo",
     "uit de instellingen van het apparaat"},
    {"standard range; the device names none", "Standardbereich; das Gerät nennt keinen",
     "plage standard ; l’appareil n’en indique pas",
     "intervallo standard; il dispositivo non ne indica",
     "standaardbereik; het apparaat noemt er geen"},
    {"Readings below", "Werte unter", "Mesures sous", "Valori sotto", "Metingen onder"},
    {"Readings below", "Werte unter", "Mesures sous", "Valori sotto", "Metingen onder"},
    {"not counted (control solution, excluded or deleted)",
     "nicht gezählt (Kontrolllösung, ausgeschlossen oder gelöscht)",
     "non comptées (solution de contrôle, exclues ou supprimées)",
     "non conteggiate (soluzione di controllo, escluse o cancellate)",
     "niet meegeteld (controlevloeistof, uitgesloten of gewist)"},
    {"No glucose readings in this period.", "Keine Glukosewerte in diesem Zeitraum.",
     "Aucune mesure de glycémie sur cette période.",
     "Nessuna misurazione della glicemia in questo periodo.",
     "Geen glucosemetingen in deze periode."},
    {"Average daily insulin", "Mittlere tägliche Insulinmenge", "Insuline quotidienne moyenne",
     "Insulina giornaliera media", "Gemiddelde dagelijkse insuline"},
    {"Basal", "Basal", "Basal", "Basale", "Basaal"},
    {"Bolus", "Bolus", "Bolus", "Bolo", "Bolus"},
    {"Total", "Gesamt", "Total", "Totale", "Totaal"},
    {"from the device’s daily summaries", "aus den Tagessummen des Geräts",
     "selon les totaux journaliers de l’appareil", "dai totali giornalieri del dispositivo",
     "uit de dagtotalen van het apparaat"},
    {"computed from the records", "aus den Einträgen berechnet", "calculé à partir des données",
     "calcolato dai dati registrati", "berekend uit de gegevens"},
    {"Days counted", "Gezählte Tage", "Jours comptés", "Giorni conteggiati", "Getelde dagen"},
    {"No complete day of insulin data.", "Kein vollständiger Tag mit Insulindaten.",
     "Aucune journée complète de données d’insuline.",
     "Nessun giorno completo di dati sull’insulina.", "Geen volledige dag met insulinegegevens."},
    {"Days", "Tage", "Jours", "Giorni", "Dagen"},
    {"Older days", "Ältere Tage", "Jours précédents", "Giorni precedenti", "Oudere dagen"},
    {"No data recorded on this day.", "An diesem Tag wurde nichts aufgezeichnet.",
     "Aucune donnée enregistrée ce jour-là.", "Nessun dato registrato in questo giorno.",
     "Op deze dag is niets vastgelegd."},
    {"Time of day (h)", "Uhrzeit (h)", "Heure (h)", "Ora del giorno (h)", "Tijdstip (u)"},
    {"Scheduled basal", "Basalprofil", "Basal programmé", "Basale programmata",
     "Geprogrammeerde basaal"},
    {"Temporary basal", "Temporäre Basalrate", "Basal temporaire", "Basale temporanea",
     "Tijdelijke basaal"},
    {"Suspended", "Unterbrochen", "Suspendu", "Sospeso", "Onderbroken"},
    {"Resumed", "Fortgesetzt", "Repris", "Ripreso", "Hervat"},
    {"Alarm", "Alarm", "Alarme", "Allarme", "Alarm"},
    {"Event", "Ereignis", "Événement", "Evento", "Gebeurtenis"},
    {"Readings", "Werte", "Mesures", "Misurazioni", "Metingen"},
    {"Boluses", "Boli", "Bolus", "Boli", "Bolussen"},
    {"Carbohydrates", "Kohlenhydrate", "Glucides", "Carboidrati", "Koolhydraten"},
    {"Time", "Uhrzeit", "Heure", "Ora", "Tijd"},
    {"Details", "Details", "Détails", "Dettagli", "Details"},
    {"Alarms and events", "Alarme und Ereignisse", "Alarmes et événements", "Allarmi ed eventi",
     "Alarmen en gebeurtenissen"},
    {"Daily totals", "Tagessummen", "Totaux journaliers", "Totali giornalieri", "Dagtotalen"},
    {"Date", "Datum", "Date", "Data", "Datum"},
    {"% basal", "% Basal", "% basal", "% basale", "% basaal"},
    {"Confirmed", "Bestätigt", "Confirmé", "Confermato", "Bevestigd"},
    {"In progress", "Laufend", "En cours", "In corso", "Bezig"},
    {"Error", "Fehler", "Erreur", "Errore", "Fout"},
    {"Settings", "Einstellungen", "Réglages", "Impostazioni", "Instellingen"},
    {"Basal schedules", "Basalprofile", "Programmes basaux", "Profili basali", "Basaalschema’s"},
    {"active", "aktiv", "actif", "attivo", "actief"},
    {"Start", "Beginn", "Début", "Inizio", "Begin"},
    {"Rate (U/h)", "Rate (U/h)", "Débit (U/h)", "Velocità (U/h)", "Snelheid (U/h)"},
    {"Carbohydrate ratio (g/U)", "Kohlenhydratfaktor (g/U)", "Ratio glucidique (g/U)",
     "Rapporto carboidrati (g/U)", "Koolhydraatratio (g/U)"},
    {"Insulin sensitivity", "Insulinempfindlichkeit",
     "Sensibilité à l’insuline", "Sensibilità insulinica",
     "Insulinegevoeligheid"},
    {"Glucose target", "Glukoseziel", "Cible glycémique",
     "Obiettivo glicemico", "Glucosedoel"},
    {"Correct above", "Korrektur über", "Correction au-dessus de",
     "Correzione sopra", "Correctie boven"},
    {"Device settings", "Geräteeinstellungen", "Réglages de l’appareil",
     "Impostazioni del dispositivo", "Apparaatinstellingen"},
    {"Name", "Name", "Nom", "Nome", "Naam"},
    {"Value", "Wert", "Valeur", "Valore", "Waarde"},
    {"Problems", "Probleme", "Problèmes", "Problemi", "Problemen"},
    {"Every record was read.", "Alle Einträge wurden gelesen.",
     "Tous les enregistrements ont été lus.", "Tutti i record sono stati letti.",
     "Alle records zijn gelezen."},
    {"Log", "Protokoll", "Journal", "Registro", "Logboek"},
    {"Record", "Eintrag", "Enregistrement", "Record", "Record"},
    {"Reason", "Grund", "Raison", "Motivo", "Reden"},
    {"New reservoir", "Neues Reservoir", "Nouveau réservoir", "Nuovo serbatoio", "Nieuw reservoir"},
    {"Clock changed", "Uhr gestellt", "Horloge modifiée", "Orologio modificato", "Klok gewijzigd"},
    {"Bolus stopped", "Bolus abgebrochen", "Bolus interrompu", "Bolo interrotto", "Bolus gestopt"},
    {"Temporary basal stopped", "Temporäre Basalrate beendet", "Basal temporaire arrêté",
     "Basale temporanea interrotta", "Tijdelijke basaal gestopt"},
    {"Other record", "Anderer Eintrag", "Autre enregistrement", "Altro record", "Ander record"},
    {"yes", "ja", "oui", "sì", "ja"},
    {"no", "nein", "non", "no", "nee"},
    {"Records that could not be read are listed under Problems.",
     "Nicht lesbare Einträge stehen unter Probleme.",
     "Les enregistrements illisibles figurent sous Problèmes.",
     "I record illeggibili sono elencati in Problemi.",
     "Onleesbare records staan onder Problemen."},
    {"The import holds no settings.", "Der Import enthält keine Einstellungen.",
     "L’importation ne contient aucun réglage.", "L’importazione non contiene impostazioni.",
     "De import bevat geen instellingen."},
    {"File", "Datei", "Fichier", "File", "Bestand"},
    {"Port", "Anschluss", "Port", "Porta", "Poort"},
    {"not counted", "nicht gezählt", "non comptée", "non conteggiata", "niet meegeteld"},
    {"Days with data", "Tage mit Daten", "Jours avec données", "Giorni con dati", "Dagen met gegevens"},
    {"of", "von", "sur", "su", "van"},
    {"Glucose unit", "Glukose-Einheit", "Unité de glycémie", "Unità della glicemia", "Glucose-eenheid"},
    {"consensus range", "Konsensusbereich", "plage consensuelle", "intervallo di consenso", "consensusbereik"},
    {"Device’s own goal", "Eigenes Ziel des Geräts", "Objectif de l’appareil", "Obiettivo del dispositivo", "Eigen doel van het apparaat"},
    {"Enough data?", "Genug Daten?", "Assez de données ?", "Dati sufficienti?", "Genoeg gegevens?"},
    {"Readings per day", "Werte pro Tag", "Mesures par jour", "Misurazioni al giorno", "Metingen per dag"},
    {"Days with fewer than 4 readings", "Tage mit weniger als 4 Werten", "Jours avec moins de 4 mesures", "Giorni con meno di 4 misurazioni", "Dagen met minder dan 4 metingen"},
    {"Boluses per day", "Boli pro Tag", "Bolus par jour", "Boli al giorno", "Bolussen per dag"},
    {"Carbohydrate entries per day", "Kohlenhydrat-Einträge pro Tag", "Saisies de glucides par jour", "Inserimenti di carboidrati al giorno", "Koolhydraatinvoeren per dag"},
    {"Reservoir or set changes", "Reservoir- oder Setwechsel", "Changements de réservoir ou de cathéter", "Cambi di serbatoio o set", "Reservoir- of setwissels"},
    {"Glucose", "Glukose", "Glycémie", "Glicemia", "Glucose"},
    {"Standard deviation", "Standardabweichung", "Écart type", "Deviazione standard", "Standaarddeviatie"},
    {"Coefficient of variation", "Variationskoeffizient", "Coefficient de variation", "Coefficiente di variazione", "Variatiecoëfficiënt"},
    {"Readings by range", "Werte nach Bereich", "Mesures par plage", "Misurazioni per intervallo", "Metingen per bereik"},
    {"Very low", "Sehr niedrig", "Très bas", "Molto bassa", "Zeer laag"},
    {"Low", "Niedrig", "Bas", "Bassa", "Laag"},
    {"High", "Hoch", "Élevé", "Alta", "Hoog"},
    {"Very high", "Sehr hoch", "Très élevé", "Molto alta", "Zeer hoog"},
    {"per week", "pro Woche", "par semaine", "a settimana", "per week"},
    {"The day by time of day", "Der Tag nach Uhrzeit", "La journée heure par heure", "La giornata per ora", "De dag per tijdstip"},
    {"Median", "Median", "Médiane", "Mediana", "Mediaan"},
    {"Middle half of readings (25–75 %)", "Mittlere Hälfte der Werte (25–75 %)", "Moitié centrale des mesures (25–75 %)", "Metà centrale delle misurazioni (25–75 %)", "Middelste helft van de metingen (25–75 %)"},
    {"Time", "Uhrzeit", "Heure", "Ora", "Tijd"},
    {"Mean", "Mittel", "Moyenne", "Media", "Gemiddeld"},
    {"Min", "Min", "Min", "Min", "Min"},
    {"Max", "Max", "Max", "Max", "Max"},
    {"% below", "% unter", "% sous", "% sotto", "% onder"},
    {"% in", "% im", "% dans", "% entro", "% binnen"},
    {"% above", "% über", "% au-dessus", "% sopra", "% boven"},
    {"Insulin", "Insulin", "Insuline", "Insulina", "Insuline"},
    {"Total daily dose", "Tagesgesamtdosis", "Dose quotidienne totale", "Dose giornaliera totale", "Totale dagdosis"},
    {"Carbohydrates per day", "Kohlenhydrate pro Tag", "Glucides par jour", "Carboidrati al giorno", "Koolhydraten per dag"},
    {"Insulin per day", "Insulin pro Tag", "Insuline par jour", "Insulina al giorno", "Insuline per dag"},
    {"not known", "nicht bekannt", "inconnu", "non noto", "niet bekend"},
    {"This import holds no insulin data.", "Dieser Import enthält keine Insulindaten.",
     "Cette importation ne contient aucune donnée d’insuline.",
     "Questa importazione non contiene dati di insulina.",
     "Deze import bevat geen insulinegegevens."},
    {"Settings in force", "Gültige Einstellungen", "Réglages en vigueur", "Impostazioni in vigore", "Geldende instellingen"},
    {"daily sum", "Tagessumme", "somme journalière", "somma giornaliera", "dagsom"},
    {"Active insulin time", "Insulinwirkdauer", "Durée d’insuline active", "Durata dell’insulina attiva", "Werkingsduur insuline"},
    {"Read from the device on", "Vom Gerät gelesen am", "Lus sur l’appareil le", "Letti dal dispositivo il", "Van het apparaat gelezen op"},
    {"after the period; they may have changed since its end.", "nach dem Zeitraum; sie können sich seit dessen Ende geändert haben.", "après la période ; ils ont pu changer depuis sa fin.", "dopo il periodo; potrebbero essere cambiate dalla sua fine.", "na de periode; ze kunnen sinds het einde ervan veranderd zijn."},
    {"Basal schedule changed during the period", "Basalprofil im Zeitraum gewechselt", "Profil basal changé pendant la période", "Profilo basale cambiato nel periodo", "Basaalschema gewisseld in de periode"},
    {"No change of basal schedule seen in the period.", "Kein Wechsel des Basalprofils im Zeitraum.", "Aucun changement de profil basal dans la période.", "Nessun cambio di profilo basale nel periodo.", "Geen wissel van basaalschema in de periode."},
    {"Logbook", "Tagebuch", "Carnet", "Diario", "Logboek"},
    {"Night", "Nacht", "Nuit", "Notte", "Nacht"},
    {"Before breakfast", "Vor dem Frühstück", "Avant petit-déj.", "Prima di colazione", "Voor ontbijt"},
    {"After breakfast", "Nach dem Frühstück", "Après petit-déj.", "Dopo colazione", "Na ontbijt"},
    {"Before lunch", "Vor dem Mittagessen", "Avant déjeuner", "Prima di pranzo", "Voor lunch"},
    {"After lunch", "Nach dem Mittagessen", "Après déjeuner", "Dopo pranzo", "Na lunch"},
    {"Before dinner", "Vor dem Abendessen", "Avant dîner", "Prima di cena", "Voor avondeten"},
    {"After dinner", "Nach dem Abendessen", "Après dîner", "Dopo cena", "Na avondeten"},
    {"Bedtime", "Schlafenszeit", "Coucher", "Ora di dormire", "Bedtijd"},
    {"days with no records", "Tage ohne Einträge", "jours sans données", "giorni senza dati", "dagen zonder gegevens"},
    {"basal continued", "Basalrate lief weiter", "débit basal poursuivi", "basale proseguita", "basaal liep door"},
    {"records could not be read; they are listed under Problems.", "Einträge waren nicht lesbar; sie stehen unter Probleme.", "enregistrements illisibles ; voir Problèmes.", "record non leggibili; sono elencati in Problemi.", "records waren onleesbaar; ze staan onder Problemen."},
    {"mmol/L = mg/dL ÷ 18.01559; mmol/L with one decimal, mg/dL whole", "mmol/L = mg/dL ÷ 18,01559; mmol/L mit einer Dezimale, mg/dL ganzzahlig", "mmol/L = mg/dL ÷ 18,01559 ; mmol/L à une décimale, mg/dL entiers", "mmol/L = mg/dL ÷ 18,01559; mmol/L con un decimale, mg/dL interi", "mmol/L = mg/dL ÷ 18,01559; mmol/L met één decimaal, mg/dL geheel"},
    {"No records in this period.", "Keine Einträge in diesem Zeitraum.", "Aucune donnée sur cette période.", "Nessun dato in questo periodo.", "Geen gegevens in deze periode."},
    {"Columns by time of day: night 00–06, before breakfast 06–09, after breakfast 09–11, before lunch 11–13, after lunch 13–16, before dinner 16–19, after dinner 19–21, bedtime 21–24 h.", "Spalten nach Uhrzeit: Nacht 00–06, vor dem Frühstück 06–09, danach 09–11, vor dem Mittagessen 11–13, danach 13–16, vor dem Abendessen 16–19, danach 19–21, Schlafenszeit 21–24 Uhr.", "Colonnes selon l’heure : nuit 00–06, avant petit-déj. 06–09, après 09–11, avant déjeuner 11–13, après 13–16, avant dîner 16–19, après 19–21, coucher 21–24 h.", "Colonne per ora: notte 00–06, prima di colazione 06–09, dopo 09–11, prima di pranzo 11–13, dopo 13–16, prima di cena 16–19, dopo 19–21, ora di dormire 21–24.", "Kolommen per tijdstip: nacht 00–06, voor ontbijt 06–09, na ontbijt 09–11, voor lunch 11–13, na lunch 13–16, voor avondeten 16–19, na avondeten 19–21, bedtijd 21–24 uur."},
    {"Unit", "Einheit", "Unité", "Unità", "Eenheid"},
    {"days", "Tage", "jours", "giorni", "dagen"},
    {"days with basal records only", "Tage nur mit Basaleinträgen", "jours avec seulement des données basales",
     "giorni con soli dati basali", "dagen met alleen basaalgegevens"},
    {"The device clock was set by", "Die Geräteuhr wurde verstellt um",
     "L’horloge de l’appareil a été réglée de", "L’orologio del dispositivo è stato spostato di",
     "De klok van het apparaat is verzet met"},
    {"The device clock moved, with no record of a change, by",
     "Die Geräteuhr sprang ohne Eintrag einer Änderung um",
     "L’horloge de l’appareil a sauté, sans enregistrement de réglage, de",
     "L’orologio del dispositivo è saltato, senza registrazione di una modifica, di",
     "De klok van het apparaat verschoof zonder registratie van een wijziging met"},
    {"Changes of the device clock (records before a change are in the old clock)",
     "Änderungen der Geräteuhr (Einträge vor einer Änderung stehen in der alten Zeit)",
     "Réglages de l’horloge (les enregistrements antérieurs sont à l’ancienne heure)",
     "Modifiche dell’orologio (i record precedenti sono nell’ora vecchia)",
     "Wijzigingen van de klok (records ervoor staan in de oude tijd)"},
    {"reading from the meter (the others from the pump controller)",
     "Messung vom Blutzuckermessgerät (die übrigen von der Pumpensteuerung)",
     "mesure du lecteur de glycémie (les autres de la commande de pompe)",
     "misurazione del glucometro (le altre dal controller della pompa)",
     "meting van de bloedglucosemeter (de overige van de pompbediening)"},
};
// Fails the build when the table and the Text enumeration differ in length, so adding a Text
// without its row, or a row without its Text, cannot compile. It checks only the count, not that
// each row sits at its Text's position; that rests on the order of the rows alone.
static_assert(sizeof kTexts / sizeof kTexts[0] == static_cast<size_t>(Text::Count),
              "one row of texts per Text");

// Indexed by weekday number, from 0 for Monday through 6 for Sunday, which is the range
// WeekdayName checks. The French, Italian and Dutch names are lower case, as they are written
// inside running text.
const char* const kWeekdays[7][kColumns] = {
    {"Monday", "Montag", "lundi", "lunedì", "maandag"},
    {"Tuesday", "Dienstag", "mardi", "martedì", "dinsdag"},
    {"Wednesday", "Mittwoch", "mercredi", "mercoledì", "woensdag"},
    {"Thursday", "Donnerstag", "jeudi", "giovedì", "donderdag"},
    {"Friday", "Freitag", "vendredi", "venerdì", "vrijdag"},
    {"Saturday", "Samstag", "samedi", "sabato", "zaterdag"},
    {"Sunday", "Sonntag", "dimanche", "domenica", "zondag"},
};

// Catalogue numbers: German 1, French 2, Italian 3, Dutch 5; Spanish (4) has no texts.
Column ColumnOf(int language) {
    // Numbers are sparse: 0 through 3 and 5 have columns, and 4 has none. For example, ColumnOf(4)
    // gives kEn, and so does ColumnOf(-1). LanguageForName in the writer produces exactly the
    // numbers that have a case here, plus 0.
    switch (language) {
        case 1:
            return kDe;
        case 2:
            return kFr;
        case 3:
            return kIt;
        case 5:
            return kNl;
        // Catches 0 as well as every unknown number, so English needs no case of its own.
        default:
            return kEn;
    }
}

}  // namespace

// Looks up the row by the enumeration's underlying value. The returned pointer is to a string
// literal with static storage, so callers may keep it for the life of the program.
const char* Tr(Text text, int language) {
    const auto row = static_cast<size_t>(text);
    // Rejects Text::Count and any value cast from an out-of-range integer. Converting to size_t
    // turns a negative underlying value into a huge one, so the same test catches it, and the
    // caller gets an empty string.
    if (row >= static_cast<size_t>(Text::Count)) return "";
    // For example, Tr(Text::Device, 1) takes the Device row and the kDe column.
    return kTexts[row][ColumnOf(language)];
}

// The weekday picks the row and the language picks the column; for example, WeekdayName(6, 2)
// returns the French Sunday.
const char* WeekdayName(int weekday, int language) {
    // Anything outside 0..6, such as 7 or -1, gets an empty string rather than another day's name.
    if (weekday < 0 || weekday > 6) return "";
    return kWeekdays[weekday][ColumnOf(language)];
}

char DecimalSeparator(int language) {
    // Only the English column uses a point. German, French, Italian and Dutch use a comma, and
    // unknown numbers fall to English and so get a point. For example, DecimalSeparator(4) gives
    // '.'.
    return ColumnOf(language) == kEn ? '.' : ',';
}

const char* LanguageTag(int language) {
    // The tag order must follow the Column enumeration, because ColumnOf's result indexes this
    // array.
    static const char* const kTags[kColumns] = {"en", "de", "fr", "it", "nl"};
    // An unknown language number yields "en", matching the English texts the page then carries.
    // For example, LanguageTag(5) gives "nl" and LanguageTag(4) gives "en".
    return kTags[ColumnOf(language)];
}

}  // namespace vessilo::report
