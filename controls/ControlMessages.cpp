#include "controls/ControlMessages.h"

#include <utility>

#include "platform/gdi/Diagnostics.h"

namespace
{
ControlMessageSink& Sink()
{
    static ControlMessageSink sink;
    return sink;
}
} // namespace

ControlMessageSink SetControlMessageSink(ControlMessageSink sink)
{
    return std::exchange(Sink(), std::move(sink));
}

void ShowControlMessage(const std::string& text)
{
    // Copied, so a sink that replaces itself while it runs stays alive.
    const ControlMessageSink sink = Sink();
    if (sink)
        sink(text);
    else
        ReportError(text);
}
