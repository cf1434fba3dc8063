/* history_lines FILE: prints the serial number and the record lines of a controller history
 * file, decoded by the installed vessilo library. A small C program as another project would
 * write it: it links the library and includes <vessilo.h>, nothing else of ours. */

#include <stdio.h>
#include <stdlib.h>

#include <vessilo.h>

/* Reads the whole file; NULL when it cannot be read. The library reads the bytes in place, so
 * they must stay until CloseInputFile. */
static unsigned char* read_file(const char* path, long* size) {
    FILE* file = fopen(path, "rb");
    if (!file) return NULL;
    unsigned char* bytes = NULL;
    if (fseek(file, 0, SEEK_END) == 0 && (*size = ftell(file)) > 0 && fseek(file, 0, SEEK_SET) == 0) {
        bytes = malloc((size_t)*size);
        if (bytes && fread(bytes, 1, (size_t)*size, file) != (size_t)*size) {
            free(bytes);
            bytes = NULL;
        }
    }
    fclose(file);
    return bytes;
}

int main(int argc, char** argv) {
    if (argc != 2) {
        fprintf(stderr, "usage: history_lines FILE\n");
        return 2;
    }
    long size = 0;
    unsigned char* bytes = read_file(argv[1], &size);
    if (!bytes || size > 0x7fffffffL) {
        fprintf(stderr, "history_lines: cannot read %s\n", argv[1]);
        free(bytes);
        return 2;
    }
    const int code = SpecifyInputFile(bytes, (int)size);
    if (code != VESSILO_FILE_OK) {
        fprintf(stderr, "history_lines: %s is refused (result %d)\n", argv[1], code);
        free(bytes);
        return 1;
    }
    printf("serial number %s\n", GetSerialNumber());
    char line[1024];
    long lines = 0;
    int result;
    while ((result = GetNextRecord(line, (int)sizeof line)) != VESSILO_LINE_NONE) {
        fputs(line, stdout);
        if (result == VESSILO_LINE_CUT) fputs("\n", stdout);
        ++lines;
    }
    /* With result 2 the buffer is empty at the end of the data, or holds the failure text. */
    const int failed = line[0] != '\0';
    if (failed) fputs(line, stdout);
    CloseInputFile();
    free(bytes);
    fprintf(stderr, "history_lines: %ld lines%s\n", lines, failed ? ", then a failure" : "");
    return failed ? 1 : 0;
}
