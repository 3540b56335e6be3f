#pragma once

#include "builder/pipeline/CSetupBuilderBase.h"

#include <set>
#include <string>
#include <vector>

namespace pm::test {

// The launcher, engine, Lua runtime and manifests of both platforms in the
// data folder's "Data/x86" and "Data/x64": small PE images that only have to
// be well formed.
void writeRuntimeFiles(const std::string &dataFolder);

// Keeps each warning and error as "W<code> <text>" or "E<code> <text>".
struct RecordedMessages : CSetupBuilderBase
{
    std::vector<std::string> lines;
    void Warning(std::string_view text, int code) override
    {
        lines.push_back("W" + std::to_string(code) + " " + std::string(text));
    }
    void Error(std::string_view text, int code) override
    {
        lines.push_back("E" + std::to_string(code) + " " + std::string(text));
    }
};

// Lines another reader gives for an executable, or a reason why it could not
// run (then the lines are empty and `skipped` says why).
struct ReaderLines
{
    std::set<std::string> lines;
    std::string skipped;
    bool ok = false; // the reader ran and accepted the file
    std::string output;
};

// python3-pefile through /usr/bin/python3: "resource <type> <name> <language>",
// "fixed <file MS> <file LS> <product MS> <product LS>" in hex,
// "string <key>=<value>", "checksum ok" or "checksum bad", "warnings <count>".
ReaderLines readWithPefile(const std::string &path);

// wrestool -l: one "<type> <name> <language>" line per resource.
ReaderLines readWithWrestool(const std::string &path);

// Runs a program with arguments; gives its exit code, output in `output`,
// or -1 when it could not start.
int runProgram(const std::string &program, const std::vector<std::string> &arguments,
               std::string *output = nullptr);

// True when the program is on PATH (or, with a "/", exists and is executable).
bool haveProgram(const std::string &program);

// A throwaway self-signed certificate and its key, made by openssl in the
// test's folder (no private key is ever committed); 0 or openssl's exit code,
// its output in `output`.
int makeSigningCertificate(const std::string &key, const std::string &certificate,
                           std::string *output = nullptr);

} // namespace pm::test
