#include "line_stream.h"

void LineStream::Buffer::finish()
{
    if (!partial_.empty())
        onLine_(partial_);
    partial_.clear();
}

LineStream::Buffer::int_type LineStream::Buffer::overflow(int_type c)
{
    if (traits_type::eq_int_type(c, traits_type::eof()))
        return traits_type::not_eof(c);
    const char character = traits_type::to_char_type(c);
    if (character == '\n') {
        const std::string line = std::move(partial_);
        partial_.clear();
        onLine_(line);
    } else {
        partial_ += character;
    }
    return c;
}

std::streamsize LineStream::Buffer::xsputn(const char* text, std::streamsize count)
{
    for (std::streamsize i = 0; i < count; ++i)
        overflow(traits_type::to_int_type(text[i]));
    return count;
}
