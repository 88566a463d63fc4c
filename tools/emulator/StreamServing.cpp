/*
 * Opens the pseudo-terminal and the TCP listener that the options ask for. Each responder gets the
 * same piece size, pause and drop-mid-reply settings, plus a listener that writes one log line per
 * received frame. The opened streams are held in unique pointers, so they live exactly as long as
 * this object.
 */
#include "tools/emulator/StreamServing.h"

#include "platform/core/Text.h"
#include "tests/support/Hex.h"

StreamServing::StreamServing(ProcessorEmulator& emulator, const StreamOptions& options, FrameLog& log)
    : m_emulator(emulator)
    , m_options(options)
    , m_log(log)
{
}

void StreamServing::SetUp(StreamResponder& responder, const char* name)
{
    responder.SetReplyPieces(m_options.replyPiece, m_options.piecePauseMs);
    responder.SetDropMidReply(m_options.dropMidReply);
    // The listener keeps a pointer to the log and the raw name pointer, so both must outlive the
    // responder; Start passes string literals.
    responder.SetFrameListener([log = &m_log, name](const ParsedFrame& f) {
        const FrameHeader& h = f.header;
        const std::string line = text::FormatC("%s frame: class %02X device %u source %u block %u channel %u item %u "
                                               "length %zu%s%s: ",
                                     name, h.cls, h.deviceId, h.source, h.block, h.channel, h.item, f.payload.size(),
                                     f.checksumOk ? "" : " BAD-CHECKSUM", f.trailerOk ? "" : " BAD-TRAILER")
            + testhex::Text(f.raw);
        log->Line(line);
    });
}

bool StreamServing::Start()
{
    std::string error;
    if (m_options.pty) {
        m_pty = EmulatorPty::Open(m_emulator, error);
        // A pseudo-terminal failure ends Start before the TCP listener is tried.
        if (!m_pty) {
            std::fprintf(stderr, "emulator: %s\n", error.c_str());
            return false;
        }
        SetUp(m_pty->Responder(), "serial");
        m_log.Line("Serial port (pseudo-terminal): " + m_pty->SlavePath());
    }
    if (m_options.tcp) {
        m_tcp = EmulatorTcp::Listen(m_emulator, error);
        // The TCP listener is opened only after any requested pseudo-terminal succeeded; its
        // chosen free port is logged so clients can find it.
        if (!m_tcp) {
            std::fprintf(stderr, "emulator: %s\n", error.c_str());
            return false;
        }
        SetUp(m_tcp->Responder(), "tcp");
        m_log.Line(text::FormatC("TCP: 127.0.0.1 port %d", m_tcp->Port()));
    }
    return true;
}
