#pragma once
/* The history parser library: hands out the content of one controller history file (HXF)
 * as tab-separated text lines. One file at a time; not reentrant. */

#include <stdint.h>

#if defined(_WIN32)
#if defined(VESSILO_BUILDING_LIBRARY)
#define VESSILO_API __declspec(dllexport)
#else
#define VESSILO_API __declspec(dllimport)
#endif
#define VESSILO_CALL __cdecl
#else
#if defined(VESSILO_BUILDING_LIBRARY)
#define VESSILO_API __attribute__((visibility("default")))
#else
#define VESSILO_API
#endif
#define VESSILO_CALL
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Major, minor, patch. */
typedef struct VessiloRevision {
    int16_t major;
    int16_t minor;
    int16_t patch;
} VessiloRevision;

/* Result codes of SpecifyInputFile. */
enum {
    VESSILO_FILE_OK = 0,
    VESSILO_FILE_UNRECOGNISED = 1,
    VESSILO_FILE_BAD_REVISION_MESSAGE = 2,
    VESSILO_FILE_BAD_BASAL_NAMES = 3,
    VESSILO_FILE_BAD_SETTINGS = 4,
    VESSILO_FILE_BAD_PROFILE = 5,
    VESSILO_FILE_BAD_FACTORY_DATA = 6,
    VESSILO_FILE_OTHER_PRODUCT = 7
};

/* Results of GetNextRecord. */
enum { VESSILO_LINE_WHOLE = 0, VESSILO_LINE_CUT = 1, VESSILO_LINE_NONE = 2 };

/* The buffer is read in place: it must stay unchanged until CloseInputFile or the next
 * SpecifyInputFile. */
VESSILO_API int VESSILO_CALL SpecifyInputFile(const unsigned char* data, int size);
/* Writes at most size bytes, always NUL-terminated. 0 whole line, 1 line cut, 2 no line
 * (end of data, or a failure text beginning "Error\t" or "Stop\t"). */
VESSILO_API int VESSILO_CALL GetNextRecord(char* buffer, int size);
VESSILO_API const char* VESSILO_CALL GetHeaderLines(void);
VESSILO_API int VESSILO_CALL GetParseFormat(void);
VESSILO_API void VESSILO_CALL GetProductID(char* manufacturer, char* product);
VESSILO_API const char* VESSILO_CALL GetSerialNumber(void);
VESSILO_API VessiloRevision VESSILO_CALL GetZevVersionInfo(void);
VESSILO_API VessiloRevision VESSILO_CALL GetHXFVersionInfo(void);
VESSILO_API int32_t VESSILO_CALL RevToLong(const VessiloRevision* revision);
VESSILO_API int VESSILO_CALL CheckRevSupport(const VessiloRevision* revision);
/* 1 when a file was open and is now closed, 0 otherwise. */
VESSILO_API int VESSILO_CALL CloseInputFile(void);

#ifdef __cplusplus
}
#endif
