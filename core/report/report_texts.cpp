#include "core/report/report_texts.h"

namespace vessilo::report {

namespace {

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
    {"Readings below 70 mg/dL", "Werte unter 70 mg/dL", "Mesures sous 70 mg/dL",
     "Valori sotto 70 mg/dL", "Metingen onder 70 mg/dL"},
    {"Readings below 54 mg/dL", "Werte unter 54 mg/dL", "Mesures sous 54 mg/dL",
     "Valori sotto 54 mg/dL", "Metingen onder 54 mg/dL"},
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
    {"Insulin sensitivity (mg/dL per U)", "Insulinempfindlichkeit (mg/dL pro U)",
     "Sensibilité à l’insuline (mg/dL par U)", "Sensibilità insulinica (mg/dL per U)",
     "Insulinegevoeligheid (mg/dL per U)"},
    {"Glucose target (mg/dL)", "Glukoseziel (mg/dL)", "Cible glycémique (mg/dL)",
     "Obiettivo glicemico (mg/dL)", "Glucosedoel (mg/dL)"},
    {"Correct above (mg/dL)", "Korrektur über (mg/dL)", "Correction au-dessus de (mg/dL)",
     "Correzione sopra (mg/dL)", "Correctie boven (mg/dL)"},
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
};
static_assert(sizeof kTexts / sizeof kTexts[0] == static_cast<size_t>(Text::Count),
              "one row of texts per Text");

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
    switch (language) {
        case 1:
            return kDe;
        case 2:
            return kFr;
        case 3:
            return kIt;
        case 5:
            return kNl;
        default:
            return kEn;
    }
}

}  // namespace

const char* Tr(Text text, int language) {
    const auto row = static_cast<size_t>(text);
    if (row >= static_cast<size_t>(Text::Count)) return "";
    return kTexts[row][ColumnOf(language)];
}

const char* WeekdayName(int weekday, int language) {
    if (weekday < 0 || weekday > 6) return "";
    return kWeekdays[weekday][ColumnOf(language)];
}

char DecimalSeparator(int language) {
    return ColumnOf(language) == kEn ? '.' : ',';
}

const char* LanguageTag(int language) {
    static const char* const kTags[kColumns] = {"en", "de", "fr", "it", "nl"};
    return kTags[ColumnOf(language)];
}

}  // namespace vessilo::report
