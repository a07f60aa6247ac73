// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#include "okonh/readers/Readers.h"

#include "Formats.h"
#include "PublishedText.h"
#include "Text.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace okonh::readers {
namespace {

using namespace detail;

std::string Lower(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) {
        return static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
    });
    return out;
}

ReadResult ReadText(std::string_view bytes, const ReadOptions& options) {
    if (bytes.find('\0') != std::string_view::npos)
        throw ReadError("not a text, a dBase table or a web page: the file holds NUL bytes");
    ReadResult result;
    result.encoding =
        options.encoding == TextEncoding::Auto ? DetectEncoding(bytes) : options.encoding;
    const auto lines = DecodeLines(bytes, result.encoding);
    char separator = 0;
    if (options.format == Format::Delimited ||
        (options.format == Format::Auto && LooksDelimited(lines, separator))) {
        result.format = Format::Delimited;
        ReadDelimited(lines, separator, options, result);
    } else {
        result.format = Format::PublishedText;
        ReadPublishedText(lines, options, result);
    }
    return result;
}

} // namespace

ReadResult ReadClassifier(std::string_view bytes, const ReadOptions& options) {
    if (bytes.empty())
        throw ReadError("the file is empty");
    Format format = options.format;
    if (format == Format::Auto) {
        if (LooksLikeDbf(bytes))
            format = Format::Dbf;
        else if (LooksLikeHtml(bytes))
            format = Format::Html;
    }
    ReadResult result;
    switch (format) {
    case Format::Dbf:
        result.format = Format::Dbf;
        ReadDbf(bytes, options, result);
        return result;
    case Format::Html:
        result.format = Format::Html;
        ReadHtml(bytes, options, result);
        return result;
    case Format::Auto:
    case Format::PublishedText:
    case Format::Delimited:
        break;
    }
    return ReadText(bytes, options);
}

std::string ReadRegularFile(const std::string& path) {
    // Not blocking on open: a FIFO with no writer would hang here.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        throw ReadError("cannot be opened: " + std::string(std::strerror(errno)));
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat info {};
    if (::fstat(fd, &info) != 0)
        throw ReadError("cannot be read: " + std::string(std::strerror(errno)));
    if (S_ISDIR(info.st_mode))
        throw ReadError("is a folder, not a file");
    if (!S_ISREG(info.st_mode))
        throw ReadError("is not a regular file (a device, a pipe or a socket); only files are "
                        "read");
    const auto limit = kMaxInputSize;
    if (static_cast<std::uint64_t>(info.st_size) > limit)
        throw ReadError("is larger than " + std::to_string(limit / (1024 * 1024)) +
                        " MiB, more than any copy of the classifier needs; not read");
    std::string bytes;
    bytes.resize(static_cast<std::size_t>(info.st_size));
    std::size_t got = 0;
    // The file may grow while it is read; what is past the size first seen is left.
    while (got < bytes.size()) {
        const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            throw ReadError("cannot be read: " + std::string(std::strerror(errno)));
        if (n == 0)
            break;
        got += static_cast<std::size_t>(n);
    }
    bytes.resize(got);
    return bytes;
}

ReadResult ReadClassifierFile(const std::string& path, const ReadOptions& options) {
    return ReadClassifier(ReadRegularFile(path), options);
}

DecodedText DecodeText(std::string_view bytes, TextEncoding encoding) {
    if (bytes.find('\0') != std::string_view::npos)
        throw ReadError("not a text: the file holds NUL bytes");
    DecodedText text;
    text.encoding = encoding == TextEncoding::Auto ? DetectEncoding(bytes) : encoding;
    text.lines = DecodeLines(bytes, text.encoding);
    return text;
}

DecodedText ReadTextFile(const std::string& path, TextEncoding encoding) {
    return DecodeText(ReadRegularFile(path), encoding);
}

std::string_view FormatName(Format format) {
    switch (format) {
    case Format::PublishedText:
        return "published text";
    case Format::Delimited:
        return "CSV/TSV";
    case Format::Dbf:
        return "DBF";
    case Format::Html:
        return "HTML";
    case Format::Auto:
        break;
    }
    return "auto";
}

std::string_view EncodingName(TextEncoding encoding) {
    switch (encoding) {
    case TextEncoding::Utf8:
        return "UTF-8";
    case TextEncoding::Windows1251:
        return "Windows-1251";
    case TextEncoding::Cp866:
        return "CP866";
    case TextEncoding::Koi8r:
        return "KOI8-R";
    case TextEncoding::Auto:
        break;
    }
    return "auto";
}

bool ParseEncodingName(std::string_view text, TextEncoding& encoding) {
    const std::string word = Lower(text);
    if (word == "auto")
        encoding = TextEncoding::Auto;
    else if (word == "utf-8" || word == "utf8")
        encoding = TextEncoding::Utf8;
    else if (word == "windows-1251" || word == "cp1251" || word == "1251")
        encoding = TextEncoding::Windows1251;
    else if (word == "cp866" || word == "ibm866" || word == "866" || word == "dos")
        encoding = TextEncoding::Cp866;
    else if (word == "koi8-r" || word == "koi8r" || word == "koi8")
        encoding = TextEncoding::Koi8r;
    else
        return false;
    return true;
}

bool ParseFormatName(std::string_view text, Format& format) {
    const std::string word = Lower(text);
    if (word == "auto")
        format = Format::Auto;
    else if (word == "text" || word == "published")
        format = Format::PublishedText;
    else if (word == "csv" || word == "tsv" || word == "delimited")
        format = Format::Delimited;
    else if (word == "dbf")
        format = Format::Dbf;
    else if (word == "html" || word == "htm")
        format = Format::Html;
    else
        return false;
    return true;
}

char CheckDigit(std::string_view code) {
    for (int firstWeight = 1; firstWeight <= 3; firstWeight += 2) {
        int sum = 0;
        for (std::size_t i = 0; i < code.size(); ++i)
            sum += (code[i] - '0') * (firstWeight + static_cast<int>(i));
        if (sum % 11 != 10)
            return static_cast<char>('0' + sum % 11);
    }
    return '0';
}

} // namespace okonh::readers
