#pragma once

class CDesignDoc;

// Fills a new project with what a large real project holds: 20 000 file
// entries (paths of 60 to 100 characters, two configurations, three
// packages, the file times and versions saved), the German language beside
// the default one, and `screens` screens of the usual types. A fixed seed:
// the same call always gives the same project.
void fillLargeProject(CDesignDoc &doc, int screens);
