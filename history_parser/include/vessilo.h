#pragma once
/* The history parser library: hands out the content of one controller history file (HXF)
 * as text lines.
 *
 * Threads and state: all state is process-wide. One file at a time; the library is not
 * reentrant: call it from one thread only (or serialise every call).
 *
 * Texts: 8-bit Windows-1252, NUL-terminated. A line's fields are separated by TAB (9); every
 * line from GetNextRecord ends with a line feed (10), never CR LF. Diagnostics that are not
 * lines (an unknown record type, a basal of negative duration) go to standard error.
 *
 * Calling order:
 *   SpecifyInputFile -> (any of the queries) -> GetNextRecord until it returns 2
 *   -> CloseInputFile.
 * The queries (GetHeaderLines, GetParseFormat, GetProductID, GetSerialNumber, the version
 * queries) may be called at any time; without a file they answer "", 0 or 0.0.0.
 * Nothing allocated by the library is freed by the caller, nor the other way round. */

#include <stdint.h>

/* The version of this library (its file is libvessilo.so.MAJOR.MINOR.PATCH). A change of
 * MAJOR breaks callers; MINOR adds; PATCH mends. */
#define VESSILO_VERSION_MAJOR 1
#define VESSILO_VERSION_MINOR 0
#define VESSILO_VERSION_PATCH 0
#define VESSILO_VERSION_STRING "1.0.0"

/* GetProductID: a name is at most VESSILO_PRODUCT_NAME_MAX characters (longer names in a
 * file are cut when the file is read, for every use); each buffer must hold
 * VESSILO_PRODUCT_NAME_SIZE bytes. */
#define VESSILO_PRODUCT_NAME_MAX 63
#define VESSILO_PRODUCT_NAME_SIZE (VESSILO_PRODUCT_NAME_MAX + 1)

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

/* Major, minor, patch, as the file stores them. */
typedef struct VessiloRevision {
    int16_t major;
    int16_t minor;
    int16_t patch;
} VessiloRevision;

/* Result codes of SpecifyInputFile. */
enum {
    VESSILO_FILE_OK = 0,                   /* recognised; lines can be requested */
    VESSILO_FILE_UNRECOGNISED = 1,         /* empty, or the format header fits no revision */
    VESSILO_FILE_BAD_REVISION_MESSAGE = 2, /* controller revision message missing or bad */
    VESSILO_FILE_BAD_BASAL_NAMES = 3,      /* basal program names missing or invalid */
    VESSILO_FILE_BAD_SETTINGS = 4,         /* settings image missing or too short */
    VESSILO_FILE_BAD_PROFILE = 5,          /* one of the eleven profiles missing or invalid */
    VESSILO_FILE_BAD_FACTORY_DATA = 6,     /* factory data missing (revisions 0.1.3 on) */
    VESSILO_FILE_OTHER_PRODUCT = 7         /* another manufacturer or product */
};

/* Results of GetNextRecord. */
enum { VESSILO_LINE_WHOLE = 0, VESSILO_LINE_CUT = 1, VESSILO_LINE_NONE = 2 };

/* Starts a file, closing any previous one (as CloseInputFile does). data: size bytes of the
 * whole file, owned by the caller and read in place, not copied: they must stay alive and
 * unchanged until CloseInputFile or the next SpecifyInputFile (the records are read from
 * them during the first GetNextRecord). A null data or a size of 0 or less is an empty file.
 * Returns a VESSILO_FILE_ code. Whatever the code, a file is open afterwards: the queries
 * answer with what was read, and GetNextRecord answers 2 unless the code was 0 and the
 * format revision is supported (CheckRevSupport gives 1). */
VESSILO_API int VESSILO_CALL SpecifyInputFile(const unsigned char* data, int size);

/* Writes the next line into buffer, which holds size bytes (owned by the caller): at most
 * size-1 characters of the line, the rest of those bytes NUL, and NUL at buffer[size-1].
 * Returns 0 (a whole line), 1 (a line cut to fit; it is not offered again) or 2 (no line).
 * With 2 the buffer is empty at the end of the lines, or holds a failure text beginning
 * "Error\t" or "Stop\t" (a file that cannot be read on, or no file: "Error\tNo input
 * specified"). Once a file's lines have ended with 2, every further call gives 2 and an
 * empty buffer until the next SpecifyInputFile. A 1024-byte buffer holds every line of an ordinary file; text from the
 * file (factory data, names) can make a line longer. A null buffer or a size below 1 gives 2
 * and writes nothing. */
VESSILO_API int VESSILO_CALL GetNextRecord(char* buffer, int size);

/* The header lines (the parser's revision, the controller's id, revisions, settings and the
 * product), each ending with a line feed, the last line empty. Owned by the library; valid
 * until CloseInputFile or the next SpecifyInputFile. "" (a static text) without a file. */
VESSILO_API const char* VESSILO_CALL GetHeaderLines(void);

/* -1 the file was not recognised, 0 empty input, 1 recognised with all header messages read;
 * 0 without a file. */
VESSILO_API int VESSILO_CALL GetParseFormat(void);

/* Copies the manufacturer's and the product's name into the buffers, either of which may be
 * null; each non-null one must hold VESSILO_PRODUCT_NAME_SIZE bytes and receives at most
 * VESSILO_PRODUCT_NAME_MAX characters and a NUL. "" without a file. Older format revisions
 * carry no names: they read as "Ardmont" and "Vessilo". */
VESSILO_API void VESSILO_CALL GetProductID(char* manufacturer, char* product);

/* The controller's identifier as decimal text. Owned by the library; valid until
 * CloseInputFile or the next SpecifyInputFile. "" without a file. */
VESSILO_API const char* VESSILO_CALL GetSerialNumber(void);

/* The controller's firmware revision and the file's format revision, by value; 0.0.0
 * without a file. */
VESSILO_API VessiloRevision VESSILO_CALL GetZevVersionInfo(void);
VESSILO_API VessiloRevision VESSILO_CALL GetHXFVersionInfo(void);

/* ((major << 8) | minor) << 8 | patch, each part widened with its sign first (parts above
 * 255 overlap their neighbours). A null revision counts as 0.0.0. Needs no file. */
VESSILO_API int32_t VESSILO_CALL RevToLong(const VessiloRevision* revision);

/* For a format revision: -1 none (0.0.0), 0 older than supported, 1 supported (0.1.2 to
 * 0.1.5), 2 newer than supported (a negative part included). Needs no file. */
VESSILO_API int VESSILO_CALL CheckRevSupport(const VessiloRevision* revision);

/* Ends the file: 1 when a file was open and is now closed, 0 otherwise. Pointers from
 * GetHeaderLines and GetSerialNumber are invalid afterwards; the caller's file bytes are no
 * longer read. */
VESSILO_API int VESSILO_CALL CloseInputFile(void);

#ifdef __cplusplus
}
#endif
