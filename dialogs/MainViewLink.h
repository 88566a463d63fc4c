#pragma once
// What the dialogs ask of the main view, which lives above them: the view
// implements this and hands itself to the dialogs it opens.

#include <string>

class IMainView
{
public:
    virtual ~IMainView() = default;
    // A delay of this many steps as text in the current delay unit and language.
    virtual std::string FormatDelay(int steps) const = 0;
};
