#!/usr/bin/env python3
"""The layer check on small trees of its own: what it lets pass and what it names.

    check_layers_test.py <path of scripts/check-layers>
"""

import os
import subprocess
import sys
import tempfile
import textwrap
import unittest

CHECK = None

LAYOUT = textwrap.dedent('''\
    # Where things are

    ## Layers, bottom up

    | layer | may include |
    |---|---|
    | `platform/` | the C++ and POSIX libraries |
    | `foundation/<concern>/` | `platform/`, and the foundation folders its CMakeLists names |
    | `project/` | `foundation/`, `platform/` |
    | `document/` (the document) | `project/` and everything below it |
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
    'foundation/text/CMakeLists.txt':
        'target_link_libraries(pellmoor_text PUBLIC pellmoor_platform)\n',
    'foundation/text/Text.h': '#include "platform/Status.h"\n',
    'foundation/xml/CMakeLists.txt':
        'target_link_libraries(pellmoor_xml PUBLIC pellmoor_platform pellmoor_text)\n',
    'foundation/xml/Xml.h': '#include "foundation/text/Text.h"\n',
    'project/Project.h': '#include "foundation/xml/Xml.h"\n',
    'document/Doc.h': '#include "project/Project.h"\n#include "platform/Version.h"\n',
    'ui/files/core/Cells.h': '#include "project/Project.h"\n',
    'ui/files/View.h': '#include <QWidget>\n#include "ui/files/core/Cells.h"\n'
                       '#include "document/Doc.h"\n',
    'ui/common/Pump.h': '#include <QtCore/QObject>\n',
    'app/main.cpp': '#include "document/Doc.h"\n',
    'tests/ui/files/ViewTest.cpp': '#include <QTest>\n#include "support/Fixture.h"\n',
    'tests/support/Fixture.h': '#include "document/Doc.h"\n',
    'tests/support/ui/Driver.h': '#include <QDialog>\n',
    'tests/project/ProjectTest.cpp': '#include "document/Doc.h"\n',
}


def run_check(files):
    with tempfile.TemporaryDirectory() as root:
        for path, text in files.items():
            full = os.path.join(root, path)
            os.makedirs(os.path.dirname(full), exist_ok=True)
            with open(full, 'w', encoding='utf-8') as f:
                f.write(text)
        result = subprocess.run([sys.executable, CHECK, root], capture_output=True, text=True,
                                timeout=60)
        return result.returncode, result.stdout, result.stderr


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
        code, out, err = run_check(GOOD)
        self.assertEqual((code, out, err), (0, '', ''))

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

    def test_a_table_it_cannot_read_stops_the_check(self):
        layout = LAYOUT.replace('`project/` and everything below it |',
                                'most of what lies under it |', 1)
        code, out, err = run_check(dict(GOOD, **{'docs/layout.md': layout}))
        self.assertEqual(code, 2)
        self.assertIn('cannot read "most of what lies under it"', err)


if __name__ == '__main__':
    CHECK = sys.argv.pop(1)
    unittest.main()
