/*
 * The interface between Pellmoor and a project importer library.
 *
 * An importer converts a project of another format into a Pellmoor project
 * file. It is a native shared object in the data folder's "Data/Importers"
 * folder, announced by a description file beside it:
 *
 *     <PMR7Importer>
 *         <Extension>abc</Extension>          extension it converts, no dot
 *         <Description>ABC Projects</Description>   text of the Open filter
 *         <DLL>abc_importer.so</DLL>          the library, inside Importers
 *     </PMR7Importer>
 *
 * The library exports one C function, pmr7imp_ConvertFile. When it is
 * called, the output file already holds a complete, empty project; the
 * library converts the input into it and returns nonzero on success, 0 on
 * failure. It reports through the callbacks of the host structure and polls
 * IsCancelled to let the author stop it (it then returns 0). The library is
 * loaded for one conversion and closed right after it; every pointer it is
 * given is valid only during the call.
 *
 * Texts are zero-terminated UTF-8; paths are native paths of the machine.
 * This header is plain C and depends on nothing else of Pellmoor.
 */
#ifndef PELLMOOR_PMR7IMP_H
#define PELLMOOR_PMR7IMP_H

#ifdef __cplusplus
extern "C" {
#endif

/* The version of this structure; a library may check it. */
#define PMR7IMP_INTERFACE_VERSION 1

typedef struct pmr7imp_Host
{
    /* PMR7IMP_INTERFACE_VERSION of the program that calls the library. */
    int version;
    /* Handed back unchanged to every callback. */
    void *context;
    /* A line of progress for the Output pane. */
    void (*Message)(void *context, const char *text);
    /* A problem that makes the conversion fail; counted and shown as "ERROR: ". */
    void (*Error)(void *context, const char *text);
    /* A problem the conversion goes on after; counted and shown as "WARNING: ". */
    void (*Warning)(void *context, const char *text);
    /* Nonzero once the author asked to stop; lets the program's windows work. */
    int (*IsCancelled)(void *context);
    /* The folder of the program's own files, without a trailing separator. */
    const char *programFolder;
} pmr7imp_Host;

/* The function an importer exports under the name "pmr7imp_ConvertFile". */
typedef int (*pmr7imp_ConvertFileFunction)(const char *inputPath, const char *outputPath,
                                           const pmr7imp_Host *host);

#define PMR7IMP_CONVERT_FILE_NAME "pmr7imp_ConvertFile"

#ifdef __cplusplus
}
#endif

#endif
