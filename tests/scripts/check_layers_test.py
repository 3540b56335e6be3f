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

    def test_a_write_by_path_outside_platform_is_named(self):
        cases = [
            ('std::ofstream out(path);', 'std::ofstream'),
            ('std::fstream io(path);', 'std::fstream'),
            ('FILE *f = fopen(path, "wb");', 'fopen(path, "wb")'),
            ('FILE *f = std::fopen(path, mode);', 'fopen(path, mode)'),
            ('int fd = ::open(path,\n    O_WRONLY | O_CREAT, 0644);', 'open() with O_CREAT | O_WRONLY'),
            ('int fd = openat(dir, name, O_RDWR);', 'openat() with O_RDWR'),
            ('int fd = ::creat(path, 0644);', 'creat() with a new file'),
            ('(void)::unlink(path);', 'unlink()'),
            ('if (unlinkat(dir, name, 0) != 0) return;', 'unlinkat()'),
            ('::rename(a, b);', 'rename()'),
            ('std::rename(a, b);', 'rename()'),
            ('std::remove(path.c_str());', 'remove()'),
            ('::mkdir(path, 0700);', 'mkdir()'),
            ('return ::rmdir(path) == 0;', 'rmdir()'),
            ('std::filesystem::remove_all(folder, error);', 'std::filesystem::remove_all()'),
            ('namespace fs = std::filesystem;\nfs::create_directories(p);', 'fs::create_directories()',
             4),
            ('std::filesystem::permissions(p, perms);', 'std::filesystem::permissions()'),
            ('std::filesystem::last_write_time(p, when);', 'std::filesystem::last_write_time()'),
            ('QFile::remove(name);', 'QFile::remove()'),
            ('QFile file(name);\nfile.open(QIODevice::WriteOnly);', 'QFile::open() for writing', 4),
            ('QSaveFile file(name);', 'QSaveFile'),
            ('QDir(folder).mkpath(QStringLiteral("."));', 'QDir::mkpath()'),
            ('QDir dir(folder);\ndir.removeRecursively();', 'QDir::removeRecursively()', 4),
        ]
        for code, what, *line in cases:
            with self.subTest(code):
                out = self.expect_fault(
                    tree(project__Writer_dot_cpp='void write()\n{\n' + code + '\n}\n'),
                    f'project/Writer.cpp:{line[0] if line else 3}: {what} changes a file by its path, but only '
                    f'platform/ writes')
                self.assertEqual(len(out.splitlines()), 1, out)

    def test_reads_mentions_and_other_names_are_no_writes(self):
        code = textwrap.dedent('''\
            #include <fstream>
            // ::unlink(path) would remove it; so would std::filesystem::remove(p).
            /* ::rename(a, b); */
            const char *text = "::unlink(path); std::ofstream o(p); O_CREAT";
            std::ifstream in(path);
            FILE *f = fopen(path, "rb");
            int fd = ::open(path, O_RDONLY | O_CLOEXEC);
            items.erase(std::remove(items.begin(), items.end(), x), items.end());
            bar.rename(config, name);
            bool rename(Config &config, std::string_view name);
            void CXmlDocument::unlink(uint32_t element) {}
            auto when = std::filesystem::last_write_time(p);
            QDir dir(folder);
            bool there = dir.exists();
            char sep = '/'; int n = 1'000;
            ''')
        code, out, err = run_check(tree(project__Reader_dot_cpp=code))
        self.assertEqual((code, out, err), (0, '', ''))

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
