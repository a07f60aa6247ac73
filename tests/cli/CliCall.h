// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#pragma once

#include "CommandLine.h"

#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

namespace okonh::test {

struct Result {
    int status;
    std::string out;
    std::string err;
};

// Runs the command line in the process, with `input` as its standard input.
inline Result Call(const std::vector<std::string>& args, const std::string& input = "") {
    std::istringstream in(input);
    std::ostringstream out, err;
    const int status = cli::Run(args, in, out, err);
    return {status, out.str(), err.str()};
}

// What a terminal shows of a run whose standard output is held until flushed, as the
// program's own is, while standard error is written at once.
inline std::string CallOnTerminal(const std::vector<std::string>& args,
                                  const std::string& input = "") {
    struct Screen {
        std::string shown;
    } screen;
    class Held : public std::stringbuf {
    public:
        explicit Held(Screen& screen) : m_screen(screen) {}
        ~Held() override { sync(); }

    protected:
        int sync() override {
            m_screen.shown += str();
            str("");
            return 0;
        }

    private:
        Screen& m_screen;
    };
    class AtOnce : public std::streambuf {
    public:
        explicit AtOnce(Screen& screen) : m_screen(screen) {}

    protected:
        int_type overflow(int_type c) override {
            if (!traits_type::eq_int_type(c, traits_type::eof()))
                m_screen.shown += traits_type::to_char_type(c);
            return traits_type::not_eof(c);
        }
        std::streamsize xsputn(const char* s, std::streamsize n) override {
            m_screen.shown.append(s, static_cast<std::size_t>(n));
            return n;
        }

    private:
        Screen& m_screen;
    };
    std::istringstream in(input);
    {
        Held held(screen);
        AtOnce atOnce(screen);
        std::ostream out(&held), err(&atOnce);
        cli::Run(args, in, out, err);
    }
    return screen.shown;
}

} // namespace okonh::test
