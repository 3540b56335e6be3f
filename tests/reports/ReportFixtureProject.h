#pragma once

class CDesignDoc;

namespace pm::test {

// Fills a document with a project that holds every kind of entry the report
// shows: archive and external files and folder references, session
// variables of each kind, screens of the six phases (one of an unknown
// type), project, screen and uninstall events, packages, languages,
// uninstall settings, dependency modules, primer files, global script files,
// plugins and build configurations, with markup, quotes, ampersands and
// characters outside Windows-1252 in descriptions, paths and scripts.
void fillReportFixtureProject(CDesignDoc &doc);

} // namespace pm::test
