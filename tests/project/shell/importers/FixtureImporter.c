/* Fixture importers, one library per behaviour (FIXTURE_MODE):
 * 1 converts: copies the input over the project it is given, with a line
 *   per step and one warning;
 * 2 waits for the author to cancel, polling IsCancelled, then fails;
 * 3 writes into the file and fails without a word;
 * 4 exports no conversion function at all. */
#include "project/shell/pmr7imp.h"

#include <stdio.h>
#include <string.h>

#define EXPORTED __attribute__((visibility("default")))

#if FIXTURE_MODE == 4

EXPORTED int pmr7imp_SomethingElse(void)
{
    return 1;
}

#else

#if FIXTURE_MODE == 1
static int copyFile(const char *from, const char *to)
{
    FILE *in = fopen(from, "rb");
    if (!in)
        return 0;
    FILE *out = fopen(to, "wb");
    if (!out) {
        fclose(in);
        return 0;
    }
    char buffer[4096];
    size_t got;
    int ok = 1;
    while ((got = fread(buffer, 1, sizeof buffer, in)) > 0) {
        if (fwrite(buffer, 1, got, out) != got)
            ok = 0;
    }
    fclose(in);
    if (fclose(out) != 0)
        ok = 0;
    return ok;
}

static long fileSize(const char *path)
{
    FILE *file = fopen(path, "rb");
    if (!file)
        return -1;
    fseek(file, 0, SEEK_END);
    long size = ftell(file);
    fclose(file);
    return size;
}
#endif

EXPORTED int pmr7imp_ConvertFile(const char *inputPath, const char *outputPath,
                                 const pmr7imp_Host *host)
{
#if FIXTURE_MODE == 1
    char line[1024];
    if (host->version != PMR7IMP_INTERFACE_VERSION)
        return 0;
    if (fileSize(outputPath) <= 0) {
        host->Error(host->context, "the new project is empty");
        return 0;
    }
    snprintf(line, sizeof line, "Program folder: %s", host->programFolder);
    host->Message(host->context, line);
    host->Warning(host->context, "fixture format has no screens");
    if (!copyFile(inputPath, outputPath)) {
        host->Error(host->context, "cannot copy");
        return 0;
    }
    host->Message(host->context, "Converted.");
    return 1;
#elif FIXTURE_MODE == 2
    (void)inputPath;
    FILE *out = fopen(outputPath, "wb");
    if (out) {
        fputs("half-written", out);
        fclose(out);
    }
    for (int i = 0; i < 100; ++i) {
        if (host->IsCancelled(host->context)) {
            host->Message(host->context, "Stopped.");
            return 0;
        }
    }
    host->Message(host->context, "Never cancelled.");
    return 0;
#else
    (void)inputPath;
    (void)host;
    FILE *out = fopen(outputPath, "wb");
    if (out) {
        fputs("garbage", out);
        fclose(out);
    }
    return 0;
#endif
}

#endif
