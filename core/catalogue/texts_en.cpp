// English texts of the catalogue, Windows-1252 bytes exactly as stored.

#include "core/catalogue/text_catalogue_tables.h"

namespace vessilo {

namespace {
// English is the fallback: GetTextIn turns to this table whenever another language has no row for
// a key. A key missing here therefore shows as "" in every language that also lacks it. Lookup is
// a linear scan that takes the first match. These texts use no byte escapes, so no literal needs
// splitting. On lookup, "\\n" first becomes a CR, then %s1 to %s4 are filled in number order, and
// every "&" is removed last.
const CatalogueEntry kEntries[] = {
    {1, "Data Import Assistant"},
    {20, "&Next >>"},
    {21, "<< &Back"},
    {22, "&Cancel"},
    {23, "&OK"},
    {24, "&Finished"},
    {25, "&Exit"},
    {27, "&Select"},
    {30, "Settings"},
    {31, "&All"},
    {32, "&None"},
    {50, "ON"},
    {51, "OFF"},
    {100, "Please connect '%s1' to %s2"},
    {101, "Switch meter <%s1>"},
    {102, "Set meter into PC mode"},
    {103, "Press '%s1' on meter"},
    {104, "When meter display shows '%s1', click '%s2'"},
    {105, "Meter will automaticy switch on"},
    {108, "When ready, press 'Next >>' to proceed"},
    {800, "All import sources"},
    {801, "Blood glucose meters"},
    {802, "Blood pressure meters"},
    {803, "Insulin pumps"},
    {804, "Other meters"},
    {805, "File import"},
    {1000, "NEXT>"},
    {1010, "Please wait..."},
    {1020, "Data Import in Progress... (%s1)..."},
    {1022, "Please connect one of the following meters to the PC.\\n%s1"},
    {1023, "Please select the file to import"},
    {1024, "Please select import type"},
    {1025, "Please select data source"},
    {1026, "Select Import File"},
    {1027, "Select Import Type"},
    {1028, "Connect Meter"},
    {1029, "Searching meter on %s1"},
    {1030, "Meter detected (%s1)..."},
    {1034, "Data transfer successful"},
    {1035, "Data transfer incomplete"},
    {1056, "Data for different users available.\\nPlease select, what data should be processed."},
    {1057, "Select User"},
    {1058, "User"},
    {1500, "Glucose"},
    {1502, "Insulin"},
    {1503, "Intakes"},
    {1504, "Excercise"},
    {1505, "Pressure"},
    {1517, "Weight"},
    {1518, "(%s1)"},
    {2001, "An error occured during data transfer"},
    {2002,
     "The meter '%s1' could not be found!\\n\\nPlease make sure that the measuring device is "
     "properly connected and the cable connections are in order.\\n\\nDo also ensure that there is "
     "enough power (battery )."},
    {2003, "Import process has been cancelled.\\n\\n"},
    {2004,
     "Couldn't import the file\\n\\nPlease make sure, that the file is in required file format "
     "(%s1)."},
    {2005,
     "Please make sure, that the interface cable must be installed properly and must be "
     "working.\\nThe assigned COM port must not be in use by another application."},
    {2006,
     "%s1 of %s2 records could not be read from the device.\\n\\nThe records that were read have "
     "been transferred, the missing ones have not.\\nPlease check the connection and transfer "
     "again."},
    {2501, "Export to: %s1"},
    {2502,
     "The data could not be handed over to %s1: the file '%s2' could not be written.\\n\\nPlease "
     "make sure that the import folder exists and that it may be written to."},
    {2550, "Please check meter date time settings !\\Time difference to PC:%s1 min."},
    {3000, "Serial No"},
    {3001, "Data Source"},
    {3002, "Transferred Data"},
    {3003, "Meter Time"},
    {3004, "Time Difference To PC"},
    {3005, "Date of Data Transfer"},
    {3007, "Port"},
    {3008, "Corrupted"},
    {3010, "Software version"},
    {3011, "EE-Version"},
};
}  // namespace

// Returned for language 0 and for every fallback. Example: key 2006 with the values "3" and "120"
// gives "3 of 120 records could not be read from the device.", then two CRs, then the rest. Key 20
// becomes "Next >>".
CatalogueTable EnglishTexts() {
    // The count is the array's size divided by one row's size, fixed at compile time. The array
    // has static storage, so the pointer stays valid after the call returns.
    return {kEntries, sizeof kEntries / sizeof kEntries[0]};
}

}  // namespace vessilo
