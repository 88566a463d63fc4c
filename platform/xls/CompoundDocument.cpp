/*
 * Wraps a single in-memory stream in an OLE compound document using libgsf. A GObject subclass of
 * GsfOutput forwards each write to an OutputBuffer at the output's current offset.
 * WriteCompoundDocument layers an msole outfile on top of it and writes the stream as that
 * outfile's only child. It then closes the layers from the inside out. A failure reported by
 * libgsf or by the buffer ends in false with a message.
 */
#include "platform/xls/CompoundDocument.h"

#include <gsf/gsf-outfile-msole.h>
#include <gsf/gsf-outfile.h>
#include <gsf/gsf-output.h>
#include <gsf/gsf-utils.h>
#include <mutex>

namespace xls
{
namespace
{

// Larger than any workbook this writer makes; a seek past it is refused.
constexpr std::uint64_t kMaxDocumentSize = std::uint64_t { 1 } << 31;

// A GsfOutput that writes into an OutputBuffer and remembers a failed write,
// which the container writer does not always pass on.
struct BufferOutput {
    // Must stay the first member so that a GsfOutput* can be reinterpreted as a BufferOutput* in
    // AsBufferOutput.
    GsfOutput base;
    OutputBuffer* buffer;
    bool failed;
};

struct BufferOutputClass {
    GsfOutputClass base;
};

BufferOutput* AsBufferOutput(GsfOutput* output)
{
    return reinterpret_cast<BufferOutput*>(output);
}

gboolean BufferWrite(GsfOutput* output, size_t numBytes, const guint8* data)
{
    BufferOutput* self = AsBufferOutput(output);
    // Writing at cur_offset rather than appending lets data written after a seek land at the
    // position sought.
    const auto offset = static_cast<std::uint64_t>(output->cur_offset);
    if (!self->failed && self->buffer->WriteAt(offset, std::span<const BYTE>(data, numBytes)))
        return TRUE;
    // The flag is sticky: once set, every later write fails too, even one the buffer would accept.
    self->failed = true;
    return gsf_output_set_error(output, 0, "write failed");
}

gboolean BufferSeek(GsfOutput* output, gsf_off_t offset, GSeekType whence)
{
    // Only checks the target position; nothing is stored here. For example, G_SEEK_END with offset
    // -512 and cur_size 4096 checks 3584.
    gsf_off_t pos = offset;
    if (whence == G_SEEK_CUR)
        pos += output->cur_offset;
    else if (whence == G_SEEK_END)
        pos += output->cur_size;
    if (pos < 0 || static_cast<std::uint64_t>(pos) > kMaxDocumentSize) {
        AsBufferOutput(output)->failed = true;
        return gsf_output_set_error(output, 0, "seek out of range");
    }
    return TRUE;
}

gboolean BufferClose(GsfOutput*)
{
    // Nothing to release: the OutputBuffer belongs to the caller.
    return TRUE;
}

void BufferOutputClassInit(gpointer klass, gpointer)
{
    auto* output = static_cast<GsfOutputClass*>(klass);
    output->Write = BufferWrite;
    output->Seek = BufferSeek;
    output->Close = BufferClose;
}

GType BufferOutputType()
{
    // The static local is initialised once, thread-safely, so gsf_init and the type registration
    // run a single time.
    static const GType type = [] {
        gsf_init();
        GTypeInfo info {};
        info.class_size = sizeof(BufferOutputClass);
        info.class_init = BufferOutputClassInit;
        // Makes GObject allocate room for the buffer and failed fields behind the GsfOutput base.
        info.instance_size = sizeof(BufferOutput);
        return g_type_register_static(GSF_OUTPUT_TYPE, "SabreliBufferOutput", &info, GTypeFlags(0));
    }();
    return type;
}

// Drops a GObject reference at the end of a scope.
template <typename T> struct Unref {
    T* object;
    ~Unref()
    {
        if (object)
            g_object_unref(object);
    }
};

bool Fail(std::string* error, const std::string& why)
{
    if (error)
        *error = why;
    return false;
}

} // namespace

bool OutputBuffer::WriteAt(std::uint64_t offset, std::span<const BYTE> data)
{
    // Compares the size against the room left instead of adding offset and size, so the check
    // cannot overflow. An offset of 2^31 with one byte is refused.
    if (offset > kMaxDocumentSize || data.size() > kMaxDocumentSize - offset)
        return false;
    const std::size_t end = static_cast<std::size_t>(offset) + data.size();
    if (m_bytes.size() < end)
        m_bytes.resize(end, 0);
    std::copy(data.begin(), data.end(), m_bytes.begin() + static_cast<std::ptrdiff_t>(offset));
    return true;
}

bool WriteCompoundDocument(
    const std::string& streamName, std::span<const BYTE> stream, OutputBuffer& out, std::string* error)
{
    auto* sink = static_cast<BufferOutput*>(g_object_new(BufferOutputType(), nullptr));
    // The guards are declared in the order sink, ole, child, so they are destroyed in reverse:
    // child, ole, sink.
    const Unref<BufferOutput> sinkRef { sink };
    // Set before any write can reach BufferWrite.
    sink->buffer = &out;
    sink->failed = false;
    GsfOutput* sinkOutput = &sink->base;

    GsfOutfile* ole = gsf_outfile_msole_new(sinkOutput);
    if (!ole)
        return Fail(error, "cannot start the compound document");
    const Unref<GsfOutfile> oleRef { ole };
    GsfOutput* child = gsf_outfile_new_child(ole, streamName.c_str(), FALSE);
    if (!child)
        return Fail(error, "cannot add the stream " + streamName);
    const Unref<GsfOutput> childRef { child };

    bool ok = gsf_output_write(child, stream.size(), stream.data());
    // Each close is evaluated before the && ok, so every layer is closed even after an earlier
    // failure.
    ok = gsf_output_close(child) && ok;
    ok = gsf_output_close(GSF_OUTPUT(ole)) && ok;
    // Closes the sink only when closing the msole layer left it open.
    if (!gsf_output_is_closed(sinkOutput))
        ok = gsf_output_close(sinkOutput) && ok;
    // sink->failed catches a write failure that libgsf did not pass back.
    if (!ok || sink->failed)
        return Fail(error, "cannot write the compound document");
    return true;
}

} // namespace xls
