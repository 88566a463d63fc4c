#pragma once
// What the start-up reads from the command line: whether a splash may show,
// and the file named (which the program ignores: the surface always opens
// with the default parameter set).

#include <string>
#include <vector>

struct CCommandLineInfo {
    bool m_bShowSplash = true;
    std::string m_strFileName;
};

// args: the words after the program's path. A word starting with "-" or "/"
// is a switch ("Embedding" and "Automation", in any case, start without a
// splash); the first other word is the file name.
CCommandLineInfo ParseCommandLine(const std::vector<std::string>& args);
