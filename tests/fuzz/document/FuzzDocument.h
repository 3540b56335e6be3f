#pragma once

class CDesignDoc;

namespace pm::fuzz {

// One project document for the whole run, as the program makes it at start-up
// from the build tree's data folder and the run's private user folder.
CDesignDoc &fuzzDocument();

} // namespace pm::fuzz
