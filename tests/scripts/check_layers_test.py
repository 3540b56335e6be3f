#!/usr/bin/env python3
"""The layer check on small trees of its own: what it lets pass and what it names.

    check_layers_test.py <path of scripts/check-layers>
"""

import contextlib
import importlib.machinery
import importlib.util
import io
import os
import subprocess
import sys
import tempfile
import textwrap
import unittest

CHECK = None        # the script's path
CHECK_MODULE = None # the script, loaded once: most cases run it in this process

LAYOUT = textwrap.dedent('''\
    # Where things are

    ## Layers, bottom up

    | layer | may include |
    |---|---|
    | `platform/` | the C++ and POSIX libraries |
    | `foundation/<concern>/` | `platform/`, and the foundation folders its CMakeLists names |
    | `project/` | `foundation/`, `platform/` |
    | `document/` (`pellmoor_document`: the document) | `project/` and everything below it |
    | `ui/<concern>/core/` (no Qt) | `project/` and everything below it |
    | `ui/<concern>/` (Qt) | everything but `app/` |
    | `app/` | everything above |

    ## Desktop folders

    - `ui/`
    - `tests/support/ui/`

    ## Folders
    ''')

# A tree that keeps to the table above.
GOOD = {
    'docs/layout.md': LAYOUT,
    'platform/Status.h': '#pragma once\n#include <string>\n#include <queue>\n',
    'platform/CMakeLists.txt': 'add_library(pellmoor_platform STATIC Status.cpp)\n',
    'foundation/CMakeLists.txt':
        'add_subdirectory(text)\nadd_library(pellmoor_foundation INTERFACE)\n'
        'target_link_libraries(pellmoor_foundation INTERFACE pellmoor_text pellmoor_xml)\n',
    'foundation/text/CMakeLists.txt':
        'add_library(pellmoor_text STATIC Text.cpp)\n'
        'target_link_libraries(pellmoor_text PUBLIC pellmoor_platform)\n',
    'foundation/text/Text.h': '#include "platform/Status.h"\n#include <zlib.h>\n',
    'foundation/xml/CMakeLists.txt':
        'add_library(pellmoor_xml STATIC\n    Xml.cpp  # the parser (\n'
        '    ${CMAKE_CURRENT_SOURCE_DIR}/Files.cpp)\n'
        'target_link_libraries(pellmoor_xml PUBLIC pellmoor_platform pellmoor_text\n'
        '    PRIVATE PkgConfig::EXPAT)\n',
    'foundation/xml/Xml.h': '#include "foundation/text/Text.h"\n',
    'project/CMakeLists.txt':
        'add_library(pellmoor_project STATIC Project.cpp files/Entries.cpp)\n'
        'target_link_libraries(pellmoor_project PUBLIC pellmoor_foundation)\n',
    'project/Project.h': '#include "foundation/xml/Xml.h"\n#include <platform/Status.h>\n',
    'document/CMakeLists.txt':
        '# pellmoor_document (the document) links what a project is made of.\n'
        'add_library(pellmoor_document STATIC Doc.cpp)\n'
        'target_link_libraries(pellmoor_document PUBLIC pellmoor_project)\n',
    'document/Doc.h': '#include "project/Project.h"\n#include "platform/Version.h"\n',
    'ui/files/core/Cells.h': '#include "project/Project.h"\n',
    'ui/files/View.h': '#include <QWidget>\n#include "ui/files/core/Cells.h"\n'
                       '#include "document/Doc.h"\n',
    'ui/files/CMakeLists.txt':
        'add_subdirectory(core)\nadd_library(pellmoor_ui_files STATIC View.cpp)\n'
        'target_link_libraries(pellmoor_ui_files PUBLIC pellmoor_ui_files_core pellmoor_document\n'
        '    Qt6::Widgets)\n',
    'ui/files/core/CMakeLists.txt':
        'add_library(pellmoor_ui_files_core STATIC Cells.cpp)\n'
        'target_link_libraries(pellmoor_ui_files_core PUBLIC pellmoor_project)\n',
    'ui/common/Pump.h': '#include <QtCore/QObject>\n',
    'app/CMakeLists.txt': 'add_executable(pellmoor main.cpp)\n'
                          'target_link_libraries(pellmoor PRIVATE pellmoor_ui_files)\n',
    'app/main.cpp': '#include "document/Doc.h"\n',
    'tests/CMakeLists.txt':
        'add_library(pellmoor_test_support STATIC support/Fixture.cpp)\n'
        'add_library(pellmoor_fakes STATIC support/Fakes.cpp)\n'
        'target_link_libraries(pellmoor_test_support PUBLIC pellmoor_document)\n',
    'tests/ui/files/ViewTest.cpp': '#include <QTest>\n#include "support/Fixture.h"\n',
    'tests/support/Fixture.h': '#include "document/Doc.h"\n',
    'tests/support/ui/Driver.h': '#include <QDialog>\n',
    'tests/project/ProjectTest.cpp': '#include "document/Doc.h"\n',
    'tests/project/CMakeLists.txt':
        'add_executable(project_tests ProjectTest.cpp)\n'
        'target_link_libraries(project_tests PRIVATE pellmoor_project pellmoor_ui_files)\n',
}


def load_check():
    loader = importlib.machinery.SourceFileLoader('check_layers', CHECK)
    module = importlib.util.module_from_spec(importlib.util.spec_from_loader(loader.name, loader))
    loader.exec_module(module)
    return module


def run_check(files, as_program=False):
    """(exit code, standard output, standard error) of the check on a tree of files."""
    with tempfile.TemporaryDirectory() as root:
        for path, text in files.items():
            full = os.path.join(root, path)
            os.makedirs(os.path.dirname(full), exist_ok=True)
            with open(full, 'w', encoding='utf-8') as f:
                f.write(text)
        if as_program:
            result = subprocess.run([sys.executable, CHECK, root], capture_output=True,
                                    text=True, timeout=60)
            return result.returncode, result.stdout, result.stderr
        out, err = io.StringIO(), io.StringIO()
        with contextlib.redirect_stdout(out), contextlib.redirect_stderr(err):
            code = CHECK_MODULE.main([CHECK, root])
        return code, out.getvalue(), err.getvalue()


def tree(**changes):
    files = dict(GOOD)
    for path, text in changes.items():
        files[path.replace('__', '/').replace('_dot_', '.')] = text
    return files


class CheckLayersTest(unittest.TestCase):
    def expect_fault(self, files, *words):
        code, out, err = run_check(files)
        self.assertEqual(code, 1, out + err)
        for w in words:
            self.assertIn(w, out)
        return out

    def test_a_tree_that_keeps_to_the_table_passes(self):
        for as_program in (False, True):
            with self.subTest(as_program=as_program):
                code, out, err = run_check(GOOD, as_program)
                self.assertEqual((code, out, err), (0, '', ''))

    def test_the_program_names_its_faults_and_exits_1(self):
        code, out, err = run_check(tree(project__Project_dot_h='#include "document/Doc.h"\n'),
                                   as_program=True)
        self.assertEqual(code, 1, out + err)
        self.assertIn('project/Project.h:1: #include "document/Doc.h" reaches', out)
        self.assertIn('1 fault(s)', err)

    def test_an_upward_include_names_file_line_and_rule(self):
        out = self.expect_fault(tree(project__Project_dot_h=
                                     '#include "platform/Status.h"\n#include "document/Doc.h"\n'),
                                'project/Project.h:2: #include "document/Doc.h" reaches '
                                '`document/`, but `project/` may include `foundation/`, '
                                '`platform/` (docs/layout.md:')
        self.assertEqual(len(out.splitlines()), 1)

    def test_a_foundation_folder_includes_only_what_its_cmakelists_links(self):
        self.expect_fault(tree(foundation__text__Text_dot_h='#include "foundation/xml/Xml.h"\n'),
                          'foundation/text/Text.h:1:', 'reaches `foundation/xml/`')

    def test_one_concern_of_a_row_is_not_another(self):
        self.expect_fault(tree(ui__common__core__Filters_dot_h=
                               '#include "ui/files/core/Cells.h"\n'),
                          'ui/common/core/Filters.h:1:', 'reaches `ui/files/core/`')

    def test_qt_outside_the_desktop_folders(self):
        cases = {
            'ui/files/core/Cells.h': '#include <QString>\n',         # a core inside ui/
            'document/Doc.h': '#include <Qsci/qsciscintilla.h>\n',
            'tests/ui/files/core/CellsTest.cpp': '#include <QtTest/QTest>\n',
            'tests/support/Fixture.h': '#include <QDialog>\n',
        }
        for path, text in cases.items():
            with self.subTest(path=path):
                self.expect_fault(dict(GOOD, **{path: text}), f'{path}:1: includes the Qt header')

    def test_qt_brought_in_through_a_desktop_header(self):
        self.expect_fault(tree(ui__files__core__Cells_dot_h='#include "ui/common/Pump.h"\n'),
                          'ui/files/core/Cells.h:1: #include "ui/common/Pump.h" brings in Qt '
                          '(ui/common/Pump.h:1 <QtCore/QObject>)')

    def test_folders_that_include_each_other_in_a_circle(self):
        out = self.expect_fault(tree(ui__common__Pump_dot_h='#include "ui/files/View.h"\n',
                                     ui__files__Icons_dot_h='#include "ui/common/Pump.h"\n'),
                                'the folders `ui/common/`, `ui/files/` include each other',
                                '`ui/common/` -> `ui/files/` (ui/common/Pump.h:1)',
                                '`ui/files/` -> `ui/common/` (ui/files/Icons.h:1)')
        self.assertEqual(len(out.splitlines()), 1)

    def test_a_folder_without_a_row(self):
        self.expect_fault(tree(engine__Run_dot_cpp='#include "platform/Status.h"\n'),
                          'engine/Run.cpp: the folder `engine/` has no row')

    def test_the_sources_never_include_the_tests(self):
        self.expect_fault(tree(app__main_dot_cpp='#include "tests/support/Fixture.h"\n'),
                          'app/main.cpp:1:', 'never include the tests')

    def test_angle_bracket_includes_of_the_tree_keep_to_the_table(self):
        cases = {
            'foundation/text/Text.h': ('#include <document/Doc.h>\n',
                                       'foundation/text/Text.h:1: #include <document/Doc.h> '
                                       'reaches `document/`, but `foundation/<concern>/` may '
                                       'include'),
            'ui/files/core/Cells.h': ('#include <ui/common/Pump.h>\n',
                                      'ui/files/core/Cells.h:1: #include <ui/common/Pump.h> '
                                      'brings in Qt (ui/common/Pump.h:1 <QtCore/QObject>)'),
            'document/Doc.h': ('#include <project/Project.h>\n',
                               'document/Doc.h:1: #include <project/Project.h> brings in Qt '
                               '(project/Project.h:1 -> ui/common/Pump.h:1 <QtCore/QObject>)'),
        }
        for path, (text, fault) in cases.items():
            with self.subTest(path=path):
                files = dict(GOOD, **{path: text})
                if path == 'document/Doc.h':
                    files['project/Project.h'] = '#include <ui/common/Pump.h>\n'
                self.expect_fault(files, fault)

    def test_angle_bracket_includes_outside_the_tree_are_not_ours(self):
        # <x.h> is looked for on the include path only, never beside the including file.
        code, out, err = run_check(tree(foundation__text__Text_dot_h=
                                        '#include <Codec.h>\n#include <lzma.h>\n',
                                        foundation__text__Codec_dot_h='#include <vector>\n'))
        self.assertEqual((code, out, err), (0, '', ''))

    def test_one_library_per_folder_and_per_row(self):
        cases = {
            'two libraries of one folder': (
                {'ui/files/CMakeLists.txt': 'add_library(pellmoor_ui_files STATIC View.cpp)\n'
                                            'if(UI)\n  add_library(pellmoor_ui_pages STATIC '
                                            'pages/Page.cpp)\nendif()\n'},
                'ui/files/CMakeLists.txt: makes 2 libraries (`pellmoor_ui_files` (1), '
                '`pellmoor_ui_pages` (3))'),
            'sources outside the folder': (
                {'ui/files/CMakeLists.txt': 'add_library(pellmoor_ui_files STATIC View.cpp\n'
                                            '    ../common/Pump.cpp)\n'},
                'ui/files/CMakeLists.txt:1: `pellmoor_ui_files` compiles ../common/Pump.cpp, '
                'which lies outside its folder `ui/files/`'),
            'sources named from the top': (
                {'project/CMakeLists.txt': 'add_library(pellmoor_project STATIC\n'
                                           '    ${PROJECT_SOURCE_DIR}/document/Doc.cpp)\n'},
                '`pellmoor_project` compiles ${PROJECT_SOURCE_DIR}/document/Doc.cpp, which lies '
                'outside its folder `project/`'),
            'sources added from another folder': (
                {'document/extra/CMakeLists.txt':
                     'target_sources(pellmoor_project PRIVATE Extra.cpp)\n'},
                'document/extra/CMakeLists.txt:1: `pellmoor_project` compiles Extra.cpp, which '
                'lies outside its folder `project/`'),
            'a library without a row of its own': (
                {'project/files/CMakeLists.txt': 'add_library(pellmoor_entries STATIC E.cpp)\n'},
                'project/files/CMakeLists.txt:1: `pellmoor_entries` has no row of its own: '
                '`project/files/` falls in the row of `project/`'),
            'a row that names a library of another folder': (
                {'docs/layout.md': LAYOUT.replace('| `app/` |', '| `app/` (`pellmoor_project`) |')},
                'the row of `app/` names `pellmoor_project`, but project/CMakeLists.txt:1 '
                'makes it in `project/`'),
            'a row that names a library nobody makes': (
                {'document/CMakeLists.txt': 'add_library(pellmoor_doc STATIC Doc.cpp)\n'},
                'the row of `document/` names `pellmoor_document`, which no CMakeLists.txt '
                'of the sources makes'),
        }
        for name, (changes, fault) in cases.items():
            with self.subTest(name):
                self.expect_fault(dict(GOOD, **changes), fault)

    def test_a_link_its_row_does_not_allow(self):
        cases = {
            'upward, with no include': (
                'project/CMakeLists.txt', 'add_library(pellmoor_project STATIC Project.cpp)\n'
                'target_link_libraries(pellmoor_project PUBLIC pellmoor_document)\n',
                'project/CMakeLists.txt:2: `pellmoor_project` links `pellmoor_document` of '
                '`document/`, but `project/` may include `foundation/`, `platform/` '
                '(docs/layout.md:'),
            'through an interface library': (
                'platform/CMakeLists.txt', 'add_library(pellmoor_platform STATIC Status.cpp)\n'
                'target_link_libraries(pellmoor_platform PRIVATE pellmoor_foundation z)\n',
                '`pellmoor_platform` links `pellmoor_text` (through `pellmoor_foundation`) of '
                '`foundation/text/`'),
            'a core folder to the windows beside it': (
                'ui/files/core/CMakeLists.txt', 'add_library(pellmoor_ui_files_core STATIC C.cpp)\n'
                'target_link_libraries(pellmoor_ui_files_core PUBLIC pellmoor_ui_files)\n',
                '`pellmoor_ui_files_core` links `pellmoor_ui_files` of `ui/files/`'),
            'a program': (
                'document/CMakeLists.txt', 'add_library(pellmoor_document STATIC Doc.cpp)\n'
                'add_executable(docdump Dump.cpp)\n'
                'target_link_libraries(docdump PRIVATE pellmoor_ui_files)\n',
                '`docdump` links `pellmoor_ui_files` of `ui/files/`'),
        }
        for name, (path, text, fault) in cases.items():
            with self.subTest(name):
                self.expect_fault(dict(GOOD, **{path: text}), fault)

    # Each case: the folder, the lines of a function's body, and the names its fault (on
    # the body's first line, or on `line`) names. A name is refused wherever it stands,
    # however the object or the flags came there.
    WRITES = [
        # The C library and the system.
        ('project', 'int fd = ::open(path,\n    O_WRONLY | O_CREAT, 0644);',
         ['O_WRONLY', 'O_CREAT'], 4),
        ('project', 'int fd = openat(dir, name, O_RDWR);', ['O_RDWR']),
        ('project', 'int flags = O_WRONLY | O_CREAT | O_TRUNC;\n', ['O_WRONLY', 'O_CREAT',
                                                                   'O_TRUNC']),
        ('project', 'int fd = ::open(path, flags, 0644);', ['open() with flags']),
        ('project', 'int fd = open(path, 01101);', ['open() with 01101']),
        ('project', 'int fd = ::creat(path, 0644);', ['creat']),
        ('project', '(void)::unlink(path);', ['unlink']),
        ('project', 'if (unlinkat(dir, name, 0) != 0) return;', ['unlinkat']),
        ('project', '::rename(a, b);', ['rename']),
        ('project', 'std::rename(a, b);', ['rename']),
        ('project', 'rename(a, b);', ['rename']),
        ('project', 'std::remove(path.c_str());', ['remove']),
        ('project', 'remove(path);', ['remove']),
        ('project', 'link(a, b);', ['link']),
        ('project', '::mkdir(path, 0700);', ['mkdir']),
        ('project', 'return ::rmdir(path) == 0;', ['rmdir']),
        ('project', '::truncate(path, 0);', ['truncate']),
        ('project', 'renameat2(a, b, c, d, RENAME_NOREPLACE);', ['renameat2']),
        ('project', 'symlink(target, path);', ['symlink']),
        ('project', 'chmod(path, 0777);', ['chmod']),
        ('project', 'mkfifo(path, 0600);', ['mkfifo']),
        ('project', 'utimensat(AT_FDCWD, path, times, 0);', ['utimensat']),
        ('project', 'lutimes(path, times);', ['lutimes']),
        ('project', 'setxattr(path, "user.x", value, size, 0);', ['setxattr']),
        ('project', 'int fd = mkstemp(name);', ['mkstemp']),
        ('project', 'char *made = mkdtemp(name);', ['mkdtemp']),
        ('project', 'FILE *f = std::tmpfile();', ['tmpfile']),
        ('project', 'FILE *f = fopen(path, "wb");', ['fopen() with "wb"']),
        ('project', 'FILE *f = std::fopen(path, mode);', ['fopen() with mode']),
        ('project', 'FILE *f = freopen(path, "r", stdin);', ['freopen']),
        ('project', 'auto gone = &::unlink;', ['unlink']),
        ('project', 'int (*gone)(const char *) = unlink;', ['unlink']),
        ('project', 'std::invoke(::remove, path);', ['remove']),
        ('project', 'using std::rename;', ['rename']),
        ('project', 'sockaddr_un address{};', ['sockaddr_un']),
        ('project', 'int fd = shm_open(name, O_RDONLY, 0600);', ['shm_open']),
        ('project', 'posix_spawn_file_actions_addopen(&actions, 1, path, flags, 0644);',
         ['posix_spawn_file_actions_addopen']),
        # A comparison is no template's type: "0 > remove(p)" calls the library's.
        ('project', 'if (0 > remove(path.c_str())) return;', ['remove']),
        ('project', 'bool gone = 0 > ::unlink(path);', ['unlink']),
        # After a keyword, "::" names the global scope, not one of ours.
        ('project', 'return ::unlink(path) == 0;', ['unlink']),
        ('project', 'return ::rename(a, b);', ['rename']),
        # The libraries the program links, which write by a path they are given.
        ('project', 'zip_t *archive = zip_open(path, ZIP_CREATE, &error);', ['zip_open']),
        ('project', 'zip_close(archive);', ['zip_close']),
        ('project', 'luaL_openlibs(state);', ['luaL_openlibs']),
        ('project', 'luaL_requiref(state, "io", luaopen_io, 1);', ['luaopen_io']),
        ('project', 'luaL_requiref(state, "os", luaopen_os, 1);', ['luaopen_os']),
        ('project', 'document.save_file(path);', ['save_file']),
        ('project', 'BIO *out = BIO_new_file(path, "w");', ['BIO_new_file']),
        ('project', 'gzFile out = gzopen(path, "wb");', ['gzopen']),
        ('project', 'TIFF *image = TIFFOpen(path, "w");', ['TIFFOpen']),
        ('project', 'GifFileType *gif = EGifOpenFileName(path, false, &error);',
         ['EGifOpenFileName']),
        ('project', 'png_image_write_to_file(&image, path, 0, pixels, 0, nullptr);',
         ['png_image_write_to_file']),
        ('project', 'curl_easy_setopt(curl, CURLOPT_COOKIEJAR, path);', ['CURLOPT_COOKIEJAR']),
        ('project', 'curl_easy_setopt(curl, CURLOPT_HSTS, path);', ['CURLOPT_HSTS']),
        ('project', 'FcDirSave(set, dirs, folder);', ['FcDirSave']),
        ('project', 'RAND_write_file(path);', ['RAND_write_file']),
        # Code loaded by its path, and files opened by another program.
        ('project', 'void *library = dlopen(path, RTLD_NOW);', ['dlopen'], 3, 'code'),
        ('project', 'luaL_requiref(state, "package", luaopen_package, 1);',
         ['luaopen_package'], 3, 'code'),
        ('ui/files', 'QPluginLoader loader(path);', ['QPluginLoader'], 3, 'code'),
        ('ui/files', 'QCoreApplication::addLibraryPath(folder);', ['addLibraryPath'], 3, 'code'),
        ('project', 'curl_easy_setopt(curl, CURLOPT_SSLENGINE, "dynamic");',
         ['CURLOPT_SSLENGINE'], 3, 'code'),
        ('project', 'OSSL_PROVIDER *legacy = OSSL_PROVIDER_load(nullptr, name);',
         ['OSSL_PROVIDER_load'], 3, 'code'),
        ('ui/files', 'QDesktopServices::openUrl(QUrl::fromLocalFile(path));',
         ['QDesktopServices'], 3, 'program'),
        # Programs, which write by any path they are given.
        ('project', 'std::system("ls > listing.txt");', ['system'], 3, 'program'),
        ('project', 'FILE *p = popen("cat", "w");', ['popen'], 3, 'program'),
        ('project', 'execl("/bin/sh", "sh", "-c", "echo > f", nullptr);', ['execl'], 3,
         'program'),
        ('project', 'posix_spawn(&pid, path, nullptr, nullptr, argv, environ);',
         ['posix_spawn'], 3, 'program'),
        ('ui/files', 'QProcess::execute(command);', ['QProcess'], 3, 'program'),
        # The C++ library.
        ('project', 'std::ofstream out(path);', ['ofstream']),
        ('project', 'std::fstream io(path);', ['fstream']),
        ('project', 'std::filebuf buffer;\nbuffer.open(path, std::ios::out);', ['filebuf']),
        ('project', 'std::ifstream in(path, std::ios::in | std::ios_base::app);',
         ['ios_base::app']),
        ('project', 'std::filesystem::remove_all(folder, error);', ['remove_all']),
        ('project', 'using namespace std::filesystem;\nremove_all(p);',
         ['using namespace std::filesystem']),
        ('project', 'namespace x = ::std::filesystem;\nx::remove(p);', ['x::remove'], 4),
        ('project', 'namespace fs = std::filesystem;\nfs::copy(a, b);', ['fs::copy'], 4),
        ('project', 'std::filesystem::create_directories(p);', ['create_directories']),
        ('project', 'std::filesystem::copy_file(a, b);', ['copy_file']),
        ('project', 'std::filesystem::rename(a, b);', ['std::filesystem::rename']),
        ('project', 'std::filesystem::permissions(p, perms);', ['std::filesystem::permissions']),
        ('project', 'std::filesystem::last_write_time(p, when);',
         ['std::filesystem::last_write_time']),
        # Qt: the classes that write, however their objects are made or passed.
        ('ui/files', 'auto file = std::make_unique<QFile>(name);\nfile->open(mode);', ['QFile']),
        ('ui/files', 'void write(QIODevice &device)\n{\n    device.open(QIODevice::WriteOnly);',
         ['QIODevice']),
        ('ui/files', 'device->open(QIODeviceBase::WriteOnly | QIODeviceBase::Truncate);',
         ['QIODeviceBase', 'WriteOnly', 'QIODeviceBase::Truncate']),
        ('ui/files', 'buffer.open(QIODevice::ReadWrite);', ['QIODevice', 'QIODevice::ReadWrite']),
        ('ui/files', 'buffer.open(QIODevice::OpenMode(2));', ['QIODevice', 'OpenMode']),
        ('ui/files', 'using enum QIODeviceBase::OpenModeFlag;\nbuffer.open(ReadWrite);',
         ['QIODeviceBase', 'OpenModeFlag']),
        ('ui/files', 'QFile::remove(name);', ['QFile']),
        ('ui/files', 'QSaveFile file(name);', ['QSaveFile']),
        ('ui/files', 'QTemporaryFile scratch;', ['QTemporaryFile']),
        ('ui/files', 'QTemporaryDir scratch;', ['QTemporaryDir']),
        ('ui/files', 'QLockFile lock(path);', ['QLockFile']),
        ('ui/files', 'QSettings settings(path, QSettings::IniFormat);', ['QSettings']),
        ('ui/files', 'QSettings settings;', ['QSettings']),
        ('ui/files', 'picture.save(path);', ['save']),
        ('ui/files', 'QPixmap::fromImage(image).save(path, "PNG");', ['save']),
        ('ui/files', 'auto saving = &QImage::save;', ['QImage::save']),
        ('ui/files', 'using Picture = QImage;\n(image.*&Picture::save)(path, nullptr, -1);',
         ['Picture::save'], 4),
        ('ui/files', 'QImageWriter writer(path);', ['QImageWriter']),
        ('ui/files', 'QPdfWriter writer(path);', ['QPdfWriter']),
        ('ui/files', 'process.setStandardOutputFile(path);', ['setStandardOutputFile']),
        ('ui/files', 'printer.setOutputFileName(path);', ['setOutputFileName']),
        ('ui/files', 'QDir(folder).mkpath(QStringLiteral("."));', ['QDir']),
        ('ui/files', 'QDir dir(folder);\ndir.removeRecursively();', ['QDir']),
        ('ui/files', 'auto dir = QFileInfo(path).dir();\ndir.remove(name);', ['dir()']),
        ('ui/files', 'QDir::current().rmdir(name);', ['QDir::current']),
        ('ui/files', 'QFileInfo(path).absoluteDir().rename(a, b);', ['absoluteDir()']),
        ('ui/files', 'auto *model = new QFileSystemModel(this);', ['QFileSystemModel']),
        ('ui/files', 'QLocalServer server;', ['QLocalServer']),
        ('ui/files', 'QFileDialog dialog(this);', ['QFileDialog'], 3, 'file dialog'),
        ('ui/files', 'QString name = QFileDialog::getSaveFileName(this);', ['QFileDialog'], 3,
         'file dialog'),
        ('ui/files', 'QPrintDialog dialog(&printer, this);', ['QPrintDialog'], 3, 'print dialog'),
        # Spellings that could make any of the names above.
        ('project', '#define JOIN(a, b) a##b\nint fd = open(path, JOIN(O_, WRONLY));', ['##'], 3,
         'spelling'),
        ('project', 'int fd = open(path, O_CRE\\\nAT);', ['O_CREAT']),
        ('project', '#define W O_WRONLY\nint fd = open(path, W);', ['O_WRONLY']),
        # A macro's name is no declaration of what its body names, nor a scope of ours.
        ('project', '#define GONE unlink\nGONE(path);', ['unlink']),
        ('project', '#define MOVE ::rename\nMOVE(a, b);', ['rename']),
        ('project', 'syscall(SYS_unlink, path);', ['syscall'], 3, 'spelling'),
        ('project', 'auto gone = dlsym(RTLD_DEFAULT, "unlink");', ['dlsym'], 3, 'spelling'),
        ('ui/files', 'QLibrary("c").resolve("unlink");', ['QLibrary'], 3, 'spelling'),
        ('project', 'asm volatile("syscall");', ['asm'], 3, 'spelling'),
        ('project', 'extern "C" int gone(const char *) __asm__("unlink");', ['__asm__'], 3,
         'spelling'),
        ('project', 'static int gone(const char *) __attribute__((weakref("unlink")));',
         ['weakref'], 3, 'spelling'),
        ('project', 'std::ifstream in(path, decltype(std::ios::in)(16));', ['decltype'], 3,
         'spelling'),
        ('project', 'auto mode = std::ios::in;\nstd::ifstream in(path, '
                    'static_cast<decltype(mode)>(16));', ['decltype'], 4, 'spelling'),
        ('project', 'using Mode = decltype(std::ios::in);\nstd::ifstream in(path, Mode(16));',
         ['decltype'], 3, 'spelling'),
        ('ui/files', 'auto mode = QIODevice::ReadOnly;\n'
                     'reader.device()->open(static_cast<decltype(mode)>(2));', ['decltype'], 4,
         'spelling'),
        ('project', 'std::ifstream in(path, std::_S_out);', ['_S_out']),
        ('project', 'std::ifstream in(path, std::ios::openmode(16));', ['openmode']),
        ('project', 'wordexp("$(rm notes.txt)", &words, 0);', ['wordexp'], 3, 'program'),
        ('ui/files', 'printer.printEngine()->setProperty(QPrintEngine::PPK_OutputFileName, '
                     'path);', ['PPK_OutputFileName']),
    ]
    KIND_TEXT = {
        'write': 'changes a file by its path, but only platform/ writes, makes, removes or '
                 'renames files',
        'program': 'starts a program, which may change files by any path, but only platform/ '
                   'starts programs',
        'file dialog': 'makes a file dialog, whose Delete, Rename and New Folder change files by '
                       'their path, but only pm::ProgramFileDialog',
        'print dialog': 'shows a print dialog, which offers printing to a file by its path, but '
                        'only pm::choosePrinter',
        'spelling': 'could spell any name this rule refuses, but only platform/',
        'read': 'reads a file or a folder by its path, but only platform/ reads by path, '
                'walking it from the first name',
        'code': 'loads code by its path, which may change files by any path, but only '
                'platform/ loads a library',
    }

    # Each case: the folder, the lines of a function's body, and the names its fault (on the
    # body's first line, or on `line`) names. Only the platform reads by path: what it reads
    # is reached by a walk from the first name that refuses another user's link.
    READS = [
        # The C library and the system, whatever the flags or the mode.
        ('project', 'struct stat info{};\nif (::stat(path, &info) != 0) return;', ['stat'], 4),
        ('project', 'return stat(path.c_str(), &info) == 0;', ['stat']),
        ('project', 'auto look = &::stat;', ['stat']),
        ('project', '::lstat(path, &info);', ['lstat']),
        ('project', 'statx(AT_FDCWD, path, 0, STATX_SIZE, &info);', ['statx']),
        ('project', 'fstatat(dir, name, &info, AT_SYMLINK_NOFOLLOW);', ['fstatat']),
        ('project', 'if (::access(path, F_OK) == 0) return;', ['access']),
        ('project', 'return faccessat(AT_FDCWD, path, R_OK, 0) == 0;', ['faccessat']),
        ('project', 'return euidaccess(path, R_OK) == 0;', ['euidaccess']),
        ('project', 'DIR *dir = opendir(path);', ['opendir']),
        ('project', 'int n = scandir(path, &names, nullptr, alphasort);', ['scandir']),
        ('project', 'nftw(path, visit, 16, FTW_PHYS);', ['nftw']),
        ('project', 'ftw(path, visit, 16);', ['ftw']),
        ('project', 'glob("*.txt", 0, nullptr, &found);', ['glob']),
        ('project', 'char *full = realpath(path, nullptr);', ['realpath']),
        ('project', 'char *full = canonicalize_file_name(path);', ['canonicalize_file_name']),
        ('project', 'ssize_t n = ::readlink("/proc/self/exe", text, sizeof text);', ['readlink']),
        ('project', 'struct statvfs room{};\nstatvfs(path, &room);', ['statvfs'], 4),
        ('project', 'int fd = ::open(path, O_RDONLY | O_CLOEXEC);', ['open']),
        ('project', 'int fd = openat(dir, name, O_RDONLY | O_DIRECTORY);', ['openat']),
        ('project', 'FILE *f = std::fopen(path, "rb");', ['fopen']),
        # The C++ library.
        ('project', 'std::ifstream in("/proc/meminfo");', ['ifstream']),
        ('project', 'std::wifstream in(path);', ['wifstream']),
        ('project', 'std::basic_ifstream<char> in(path);', ['basic_ifstream']),
        ('project', 'bool there = std::filesystem::exists(p);', ['std::filesystem::exists']),
        ('project', 'namespace fs = std::filesystem;\nif (fs::is_regular_file(p)) return;',
         ['fs::is_regular_file'], 4),
        ('project', 'std::error_code e;\nstd::filesystem::is_directory(p, e);',
         ['std::filesystem::is_directory'], 4),
        ('project', 'for (const auto &entry : std::filesystem::directory_iterator(p)) {}',
         ['std::filesystem::directory_iterator']),
        ('project', 'std::filesystem::recursive_directory_iterator it(p);',
         ['std::filesystem::recursive_directory_iterator']),
        ('project', 'std::filesystem::directory_entry entry(p);',
         ['std::filesystem::directory_entry']),
        ('project', 'auto size = std::filesystem::file_size(p);', ['std::filesystem::file_size']),
        ('project', 'auto when = std::filesystem::last_write_time(p);',
         ['std::filesystem::last_write_time']),
        ('project', 'auto full = std::filesystem::canonical(p);', ['std::filesystem::canonical']),
        ('project', 'auto full = std::filesystem::weakly_canonical(p);',
         ['std::filesystem::weakly_canonical']),
        ('project', 'auto kind = std::filesystem::symlink_status(p);',
         ['std::filesystem::symlink_status']),
        ('project', 'auto to = std::filesystem::read_symlink(p);',
         ['std::filesystem::read_symlink']),
        ('project', 'auto room = std::filesystem::space(p);', ['std::filesystem::space']),
        ('project', 'auto part = std::filesystem::relative(p, base);',
         ['std::filesystem::relative']),
        # The libraries' openers by path.
        ('project', 'auto speller = std::make_shared<Hunspell>(aff, dic);', ['Hunspell']),
        ('project', 'FT_New_Face(library, path, 0, &face);', ['FT_New_Face']),
        ('project', 'FcConfigAppFontAddFile(config, path);', ['FcConfigAppFontAddFile']),
        ('project', 'luaL_loadfile(state, path);', ['luaL_loadfile']),
        ('project', 'luaL_dofile(state, path);', ['luaL_dofile']),
        ('project', 'png_image_begin_read_from_file(&image, path);',
         ['png_image_begin_read_from_file']),
        ('project', 'GifFileType *gif = DGifOpenFileName(path, &error);', ['DGifOpenFileName']),
        ('project', 'Hunhandle *speller = Hunspell_create(aff, dic);', ['Hunspell_create']),
        ('project', 'Hunhandle *speller = Hunspell_create_key(aff, dic, key);',
         ['Hunspell_create_key']),
        ('project', 'speller->add_dic(path);', ['add_dic']),
        ('project', 'Hunspell_add_dic(speller, path);', ['Hunspell_add_dic']),
        # The base library gives scripts dofile and loadfile, which read by path.
        ('project', 'luaL_requiref(state, "_G", luaopen_base, 1);', ['luaopen_base']),
        ('project', 'FT_Attach_File(face, path);', ['FT_Attach_File']),
        ('project', 'FcConfigParseAndLoad(config, path, FcTrue);', ['FcConfigParseAndLoad']),
        ('project', 'FcFileScan(fonts, folders, nullptr, blanks, path, FcTrue);',
         ['FcFileScan']),
        ('project', 'FcDirScan(fonts, folders, nullptr, blanks, folder, FcTrue);',
         ['FcDirScan']),
        ('project', 'FcPattern *font = FcFreeTypeQuery(path, 0, blanks, &count);',
         ['FcFreeTypeQuery']),
        ('project', 'FcDirCacheLoadFile(path, &info);', ['FcDirCacheLoadFile']),
        ('project', 'zip_source_t *source = zip_source_file(archive, path, 0, -1);',
         ['zip_source_file']),
        ('project', 'zip_source_file_create(path, 0, -1, &error);', ['zip_source_file_create']),
        ('project', 'auto parsed = document.load_file(path);', ['load_file']),
        ('project', 'pugi::xml_document document;\nauto parsed = document.load_file(path);',
         ['load_file'], 4),
        ('project', 'auto reading = &pugi::xml_document::load_file;', ['load_file']),
        # pugixml's load_file, where no class of ours declares it or the object may be
        # another's: a class that takes it from pugixml, a class nested in one that does, a
        # variable declared with pugixml's type too.
        ('project', 'struct Settings : pugi::xml_document {};\nSettings settings;\n'
                    'settings.load_file(path);', ['load_file'], 5),
        ('project', 'struct Outer : pugi::xml_document {\n'
                    '    struct Inner { bool load_file(const char *path); };\n};\n'
                    'Outer outer;\nouter.load_file(path);', ['load_file'], 7),
        ('project', 'struct Loader { bool load_file(const char *path); };\nLoader loader;\n'
                    'if (path) {\n    pugi::xml_document loader;\n    loader.load_file(path);\n}',
         ['load_file'], 7),
        ('project', 'OSSL_STORE_CTX *store = OSSL_STORE_open(uri, nullptr, nullptr, nullptr, '
                    'nullptr);', ['OSSL_STORE_open']),
        ('project', 'CONF_modules_load_file(path, nullptr, 0);', ['CONF_modules_load_file']),
        ('project', 'X509_STORE_load_file(store, path);', ['X509_STORE_load_file']),
        ('project', 'X509_LOOKUP *lookup = X509_STORE_add_lookup(store, X509_LOOKUP_file());',
         ['X509_LOOKUP_file']),
        ('project', 'X509_load_cert_file(lookup, path, X509_FILETYPE_PEM);',
         ['X509_load_cert_file']),
        ('project', 'X509_load_crl_file(lookup, path, X509_FILETYPE_PEM);',
         ['X509_load_crl_file']),
        ('project', 'X509_load_cert_crl_file(lookup, path, X509_FILETYPE_PEM);',
         ['X509_load_cert_crl_file']),
        ('project', 'OPENSSL_INIT_set_config_filename(settings, path);',
         ['OPENSSL_INIT_set_config_filename']),
        # curl's options that name a file or a folder by its path, and a file:// address.
        ('project', 'set(CURLOPT_CAINFO, m_caFile.c_str());', ['CURLOPT_CAINFO']),
        ('project', 'curl_easy_setopt(curl, CURLOPT_CAPATH, folder);', ['CURLOPT_CAPATH']),
        ('project', 'curl_easy_setopt(curl, CURLOPT_CAPATH, "/etc/ssl/certs");',
         ['CURLOPT_CAPATH']),
        ('project', 'const CURLoption option = CURLOPT_CAPATH;\n'
                    'curl_easy_setopt(curl, option, nullptr);', ['CURLOPT_CAPATH']),
        ('project', 'curl_easy_setopt(curl, CURLOPT_PINNEDPUBLICKEY, path);',
         ['CURLOPT_PINNEDPUBLICKEY']),
        ('project', 'curl_easy_setopt(curl, CURLOPT_PROXY_PINNEDPUBLICKEY, path);',
         ['CURLOPT_PROXY_PINNEDPUBLICKEY']),
        ('project', 'curl_easy_setopt(curl, CURLOPT_COOKIEFILE, path);',
         ['CURLOPT_COOKIEFILE']),
        ('project', 'curl_easy_setopt(curl, CURLOPT_SSLCERT, path);', ['CURLOPT_SSLCERT']),
        ('project', 'curl_easy_setopt(curl, CURLOPT_SSLKEY, path);', ['CURLOPT_SSLKEY']),
        ('project', 'curl_easy_setopt(curl, CURLOPT_PROXY_CAINFO, path);',
         ['CURLOPT_PROXY_CAINFO']),
        ('project', 'curl_easy_setopt(curl, CURLOPT_NETRC_FILE, path);', ['CURLOPT_NETRC_FILE']),
        ('project', 'const CURLoption option = CURLOPT_CRLFILE;', ['CURLOPT_CRLFILE']),
        ('project', 'curl_mime_filedata(part, path);', ['curl_mime_filedata']),
        ('project', 'curl_easy_setopt(curl, CURLOPT_URL, "file:///etc/passwd");', ['file://']),
        ('project', 'std::string address = "FILE://" + path;', ['file://']),
        ('project', 'const char *address = R"(file://)";', ['file://']),
        ('project', 'tell("Opening file:///etc/passwd");', ['file://']),
        # Qt's readers by path.
        ('ui/files', 'QFileInfo info(path);', ['QFileInfo']),
        ('ui/files', 'bool there = QFileInfo::exists(path);', ['QFileInfo']),
        ('ui/files', 'QDirIterator it(folder);', ['QDirIterator']),
        ('ui/files', 'QImageReader reader(path);', ['QImageReader']),
        ('ui/files', 'auto *movie = new QMovie(path);', ['QMovie']),
        ('ui/files', 'QFileIconProvider icons;', ['QFileIconProvider']),
        ('ui/files', 'bool there = QDir(folder).exists();', ['QDir::exists']),
        ('ui/files', 'auto names = QDir(folder).entryList();', ['QDir::entryList']),
        ('ui/files', 'bool empty = directory().isEmpty();', ['QDir::isEmpty']),
        ('ui/files', 'browser->setSource(QUrl::fromLocalFile(path));', ['setSource']),
        ('ui/files', 'QPixmap picture(QStringLiteral("/usr/share/pixmaps/x.png"));',
         ['QPixmap(file name)']),
        ('ui/files', 'setIcon(QIcon(toQString(path)));', ['QIcon(file name)']),
        ('ui/files', 'QImage image(QString::fromUtf8(path.c_str()));', ['QImage(file name)']),
        ('ui/files', 'auto *icon = new QIcon(QDir(folder).filePath(name));', ['QIcon(file name)']),
        ('ui/files', 'auto loading = &QPixmap::load;', ['QPixmap::load']),
        ('ui/files', 'QFontDatabase::addApplicationFont(path);', ['addApplicationFont']),
        ('ui/files', 'QMimeType type = QMimeDatabase().mimeTypeForUrl(url);', ['mimeTypeForUrl']),
    ]

    def expect_named(self, table):
        for folder, code, names, *rest in table:
            line = rest[0] if rest else 3
            kind = rest[1] if len(rest) > 1 else 'write' if table is self.WRITES else 'read'
            with self.subTest(code):
                out = self.expect_fault(
                    tree(**{f'{folder}/Writer_dot_cpp'.replace('/', '__'):
                            'void write()\n{\n' + code + '\n}\n'}),
                    f'{folder}/Writer.cpp:{line}: ')
                faults = [f for f in out.splitlines() if f.startswith(f'{folder}/Writer.cpp:')]
                self.assertTrue(any(all(f'`{n}`' in f for n in names) and self.KIND_TEXT[kind] in f
                                    for f in faults), out)

    def test_a_write_by_path_outside_platform_is_named_whatever_its_spelling(self):
        self.expect_named(self.WRITES)

    def test_a_read_by_path_outside_platform_is_named(self):
        self.expect_named(self.READS)

    def test_a_refused_read_names_the_platforms_reads_to_use_instead(self):
        out = self.expect_fault(tree(project__Reader_dot_cpp='void read()\n{\n'
                                                             '    ::lstat(path, &info);\n}\n'),
                                'project/Reader.cpp:3: `lstat`')
        for name in ('readWholeFile', 'lookAtFile', 'HeldFolder::openToRead', 'PathReads.h',
                     'listFolderNames', 'openFilePath'):
            self.assertIn(name, out)

    def test_mentions_and_names_of_our_own_are_neither_writes_nor_reads(self):
        code = textwrap.dedent(r"""
            #include <fstream>
            #include <sys/stat.h>
            // ::unlink(path) would remove it; so would std::filesystem::remove(p).
            /* ::rename(a, b); QSettings settings; ::stat(path, &info); */
            const char *text = "::unlink(path); std::ofstream o(p); O_CREAT QFile WriteOnly";
            const char *raw = R"x(remove_all(p); system("rm"); std::ifstream in(p))x";
            const char *read = "lstat(path, &info); opendir(path); fopen(path, \"rb\")";
            struct stat info{};
            struct stat64 wide{};
            struct statvfs room{};
            if (::fstat(fd, &info) != 0 || fstatvfs(fd, &room) != 0) return;
            std::size_t size = sizeof(struct stat);
            std::function<int(const char *, struct stat *)> look;
            Status stat(std::string_view name, struct stat &info) const;
            held.stat(name, info);
            folder->readLink(name, text);
            pm::lookAtFile(path, info);
            reader.open(path, password);
            archive->open(path);
            pm::access(path);
            bool glob = matchesGlob(name, "*.txt");
            const bool exists = pm::pathExists(path);
            auto relative = path.lexically_relative(base);
            auto entry = files.status();
            items.erase(std::remove(items.begin(), items.end(), x), items.end());
            std::ranges::remove(items, x);
            bar.rename(config, name);
            m_Output.remove(name);
            pm::rename(a, b);
            bool rename(Config &config, std::string_view name);
            Config *remove(Config *selected);
            void CXmlDocument::unlink(uint32_t element) {}
            std::filesystem::path name = std::filesystem::path(p).filename();
            pm::HostPath system;
            auto native = system.native();
            std::function<std::string(const std::string &folder)> open;
            std::unique_ptr<DIR, int (*)(DIR *)> dir(::fdopendir(fd), ::closedir);
            bool later = a < b;
            std::vector<std::vector<int>> remove(Config *selected);
            int made = createFileIn(folder, name, FileWriting::ReadWrite, 0600, fd);
            case Mode::Append: Append("label", value, 2);
            char sep = '/'; int n = 1'000;
            decltype(&config.m_Version) texts[] = {&config.m_Version};
            // curl would read CURLOPT_CAINFO by its path, and a "file://" address too.
            curl_easy_setopt(curl, CURLOPT_CAINFO_BLOB, &authorities);
            curl_easy_setopt(curl, CURLOPT_SSLCERT_BLOB, &certificate);
            curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
            const char *kind = "file";
            bool local = scheme == "file" || address.starts_with("https://");
            const char *profile = "profile://default";
            bool loaded = loadFile(path) && m_load_file;
            // A folder of certificates turned off names none; a message may mention a scheme.
            curl_easy_setopt(curl, CURLOPT_CAPATH, nullptr);
            set(CURLOPT_CAPATH, nullptr);
            tell("Addresses such as file:// are not opened.");
            // A class's own member that pugixml's reader shares a name with.
            class Loader { public: bool load_file(const HostPath &path); };
            bool Loader::load_file(const HostPath &path) { return !path.empty(); }
            Loader loader;
            bool ready = loader.load_file(path);
            void reload(Loader &given, Loader *shared) { given.load_file(a); shared->load_file(b); }
            """)
        qt = textwrap.dedent(r"""
            #include <QTemporaryFile>
            QString path = QDir(m_folder).absoluteFilePath(file);
            QString clean = QDir::cleanPath(path) + QDir::separator() + QDir::homePath();
            auto filter = QDir::AllDirs | QDir::NoDotAndDotDot;
            QString shown = directory().absolutePath();
            static const QIcon icon(QStringLiteral(":/pellmoor/icons/pellmoor.svg"));
            QPixmap swatch(16, 16);
            QPixmap faded(const QPixmap &normal);
            QIcon made = QIcon(QPixmap::fromImage(image));
            QImage view = QImage(bits, w, h, stride, QImage::Format_RGB888);
            loadProfile(profile);
            load(language);
            text.remove(0, 1);
            name.remove(QLatin1Char('&'));
            painter.save();
            painter.restore();
            bool Controller::save() { return true; }
            Status save(const HostPath &path) const;
            file.open(QIODevice::ReadOnly | QIODevice::Text);
            QTextStream(&text) << "x";
            """)
        code, out, err = run_check(tree(project__Reader_dot_cpp=code,
                                        ui__files__Reader_dot_cpp=code + qt))
        self.assertEqual((code, out, err), (0, '', ''))

    def test_every_folder_and_every_kind_of_cpp_file_is_read(self):
        writer = 'void write() { ::unlink(p); }\n'
        cases = {
            'project/_impl/Writer.cpp': writer,
            'project/.hidden/Writer.cpp': writer,
            'project/Writer.inl': writer,
            'project/Writer.hxx': writer,
            'project/Writer.tpp': writer,
            'project/Writer.ipp': writer,
            'project/Writer.C': writer,
            'project/Writer.h.in': writer,
        }
        for path, text in cases.items():
            with self.subTest(path):
                self.expect_fault(dict(GOOD, **{path: text}), f'{path}:1: `unlink`')
        # Whatever a source includes or a CMakeLists.txt compiles is read, whatever its name
        # and wherever it lies: the tests' and the tools' files too.
        included = dict(GOOD, **{'project/Writer.part': writer,
                                 'project/Project.cpp': '#include "project/Writer.part"\n'})
        self.expect_fault(included, 'project/Writer.part:1: `unlink`')
        compiled = dict(GOOD, **{'project/Writer.dat': writer,
                                 'project/CMakeLists.txt':
                                     'add_library(pellmoor_project STATIC Project.cpp Writer.dat)\n'
                                     'target_link_libraries(pellmoor_project PUBLIC '
                                     'pellmoor_foundation)\n'})
        self.expect_fault(compiled, 'project/Writer.dat:1: `unlink`')
        shipped = dict(GOOD, **{'tests/support/Writer.h': writer,
                                'app/main.cpp': '#include "document/Doc.h"\n',
                                'app/CMakeLists.txt':
                                    'add_executable(pellmoor main.cpp '
                                    '${PROJECT_SOURCE_DIR}/tests/support/Writer.h)\n'})
        self.expect_fault(shipped, 'tests/support/Writer.h:1: `unlink`')
        top = dict(GOOD, **{'Writer.cpp': writer})
        self.expect_fault(top, 'Writer.cpp:1: `unlink`',
                          'Writer.cpp: lies at the top of the tree')

    def test_a_file_included_through_a_macro_is_read_too(self):
        writer = 'void write() { ::unlink(p); }\n'
        cases = {
            'a macro of the same file': (
                {'project/Writer.part': writer,
                 'project/Project.cpp': '#define WRITER "project/Writer.part"\n#include WRITER\n'},
                'project/Writer.part:1: `unlink`'),
            'a macro of another file': (
                {'project/Writer.part': writer,
                 'project/Names.h': '#define WRITER <project/Writer.part>  // the writer\n',
                 'project/Project.cpp': '#include "project/Names.h"\n#include WRITER\n'},
                'project/Writer.part:1: `unlink`'),
            'an import': (
                {'project/Writer.part': writer,
                 'project/Project.cpp': '#import "project/Writer.part"\n'},
                'project/Writer.part:1: `unlink`'),
            'an include its row does not allow': (
                {'project/Project.h': '#define UP "document/Doc.h"\n#include UP\n'},
                'project/Project.h:2: #include "document/Doc.h" reaches `document/`'),
            'a macro no source defines as a file': (
                {'project/Project.cpp': '#include PROJECT_WRITER\n'},
                'project/Project.cpp:1: #include PROJECT_WRITER names its file through a macro'),
        }
        for name, (changes, fault) in cases.items():
            with self.subTest(name):
                self.expect_fault(dict(GOOD, **changes), fault)

    def test_build_trees_are_not_read_but_a_source_folder_is_whatever_it_holds(self):
        writer = 'void write() { ::unlink(p); }\n'
        code, out, err = run_check(dict(GOOD, **{'_build-x/CMakeCache.txt': '',
                                                 '_build-x/moc_View.cpp': writer,
                                                 '_fuzz/build/CMakeCache.txt': '',
                                                 '_fuzz/build/Writer.cpp': writer,
                                                 '.git/Writer.cpp': writer}))
        self.assertEqual((code, out, err), (0, '', ''))
        self.expect_fault(dict(GOOD, **{'project/files/CMakeCache.txt': '',
                                        'project/files/Writer.cpp': writer}),
                          'project/files/Writer.cpp:1: `unlink`')

    def test_an_alias_of_the_file_system_in_a_header_reaches_the_files_that_include_it(self):
        files = dict(GOOD, **{'platform/Fs.h': 'namespace fs = std::filesystem;\n',
                              'project/Writer.cpp': '#include "platform/Fs.h"\n'
                                                    'void write() { fs::remove(p); }\n'})
        self.expect_fault(files, 'project/Writer.cpp:2: `fs::remove`')

    def test_a_reviewed_exemption_lets_only_its_own_spellings_in_its_own_file(self):
        layout = LAYOUT.replace('| `app/` |',
                                '| `desktop/<concern>/` (Qt) | everything but `app/` |\n'
                                '| `app/` |').replace('- `ui/`', '- `ui/`\n- `desktop/`')
        files = dict(GOOD, **{
            'docs/layout.md': layout,
            'desktop/common/dialogs/ProgramFileDialog.h':
                '#include <QFileDialog>\nclass ProgramFileDialog : public QFileDialog {};\n',
            'desktop/common/dialogs/ProgramFileDialog.cpp':
                'ProgramFileDialog::ProgramFileDialog() { setOption(QFileDialog::ReadOnly); }\n'
                'auto *model = new QFileSystemModel(parent);\n',
            'desktop/common/dialogs/PrinterChoice.cpp': 'QPrintDialog dialog(&printer, parent);\n',
            'desktop/common/interaction/QtSettingsFolder.cpp':
                'QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder);\n'})
        code, out, err = run_check(files)
        self.assertEqual((code, out, err), (0, '', ''))
        refused = {
            # Another spelling in the exempt file.
            'desktop/common/interaction/QtSettingsFolder.cpp':
                ('QSettings settings(path, QSettings::IniFormat);\n', '`QSettings`'),
            'desktop/common/dialogs/ProgramFileDialog.cpp':
                ('QFile file(path);\nfile.open(QIODevice::WriteOnly);\n', '`QFile`'),
            'desktop/common/dialogs/PrinterChoice.cpp':
                ('printer.setOutputFileName(path);\n', '`setOutputFileName`'),
            # The exempt spellings anywhere else, a file of the same name in another folder too.
            'desktop/files/ProgramFileDialog.cpp': ('QFileDialog dialog(this);\n', '`QFileDialog`'),
            'desktop/files/Settings.cpp':
                ('QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, f);\n',
                 '`QSettings`'),
            'ui/files/Print.cpp': ('QPrintDialog dialog(&printer, parent);\n', '`QPrintDialog`'),
        }
        for path, (text, name) in refused.items():
            with self.subTest(path):
                self.expect_fault(dict(files, **{path: text}), f'{path}:', name)

    def test_platform_tests_and_tools_reach_files_by_path(self):
        writer = 'void w() { ::unlink(p); std::ofstream o(p); }\n'
        code, out, err = run_check(tree(platform__Files_dot_cpp=writer,
                                        tests__project__WriterTest_dot_cpp=writer,
                                        bench__Write_dot_cpp=writer))
        self.assertEqual((code, out, err), (0, '', ''))

    def test_a_table_it_cannot_read_stops_the_check(self):
        layout = LAYOUT.replace('`project/` and everything below it |',
                                'most of what lies under it |', 1)
        code, out, err = run_check(dict(GOOD, **{'docs/layout.md': layout}))
        self.assertEqual(code, 2)
        self.assertIn('cannot read "most of what lies under it"', err)


if __name__ == '__main__':
    CHECK = sys.argv.pop(1)
    CHECK_MODULE = load_check()
    sys.setrecursionlimit(10000)
    unittest.main()
