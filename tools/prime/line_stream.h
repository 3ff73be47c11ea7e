#pragma once
// An output stream that hands each whole line on the moment its end is written, for a caller that
// shows another part's lines as they come rather than when that part is done.
#include <functional>
#include <ostream>
#include <streambuf>
#include <string>

class LineStream : public std::ostream {
public:
    using LineHandler = std::function<void(const std::string& line)>;

    explicit LineStream(LineHandler onLine) : std::ostream(&buffer_), buffer_(std::move(onLine)) {}
    // What was written after the last line's end goes on as a line of its own.
    ~LineStream() override { buffer_.finish(); }

private:
    class Buffer : public std::streambuf {
    public:
        explicit Buffer(LineHandler onLine) : onLine_(std::move(onLine)) {}
        void finish();

    protected:
        int_type overflow(int_type c) override;
        std::streamsize xsputn(const char* text, std::streamsize count) override;

    private:
        LineHandler onLine_;
        std::string partial_;
    };

    Buffer buffer_;
};
