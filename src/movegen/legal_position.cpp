// SPDX-License-Identifier: GPL-3.0-or-later
#include "movegen/legal_position.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <vector>

#include "board/fen.h"
#include "board/material.h"
#include "movegen/king_check.h"

namespace {

// Checks a FEN text as text first and touches the board only once that has passed. The entry point
// cuts the text into fields, turns the placement into a 64-letter array, and hands that array to
// the count, castling and en-passant checks. Each check answers with an empty string or with the
// complaint, and the first complaint ends the work. The placement must come first, because the
// later checks index the array it fills. Only the rule that the side not to move is not in check
// needs the finished board, so it comes last.
constexpr std::string_view PIECE_LETTERS = "pnbrqkPNBRQK";

// The fields are views into the caller's text, so they are valid only while that text lives. A run
// of blanks or tabs counts as one separator, so no field is ever empty.
std::vector<std::string_view> fields_of(std::string_view text) {
    std::vector<std::string_view> fields;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t start = text.find_first_not_of(" \t", at);
        if (start == std::string_view::npos) break;
        // The last field may have no separator after it; the search then gives npos, which the
        // minimum turns into the text's end, and that also ends the loop.
        const std::size_t end = std::min(text.find_first_of(" \t", start), text.size());
        fields.push_back(text.substr(start, end - start));
        at = end;
    }
    return fields;
}

// The parts of a message one after another: one call, not a chain of temporaries.
std::string text(std::initializer_list<std::string_view> parts) {
    std::string joined;
    for (const std::string_view part : parts) joined += part;
    return joined;
}

std::string number(int n) { return std::to_string(n); }

// Square 12, for example, gives "e2": file 4, rank 1.
std::string square_name(int s) { return {char('a' + file_of(s)), char('1' + rank_of(s))}; }

const char* side_name(u8 colour) { return colour == WHITE ? "White" : "Black"; }

// Nine digits at most keep the value below a thousand million, which fits a 32-bit int.
bool all_digits(std::string_view text) {
    return !text.empty() && text.size() <= 9 &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The placement field into one letter per square (a1 = 0), blanks where empty.
std::string read_placement(std::string_view placement, std::array<char, 64>& squares) {
    squares.fill(' ');
    // FEN lists rank 8 first, so the rank counts down from 7 while the file counts up.
    int rank = 7, file = 0;
    for (const char c : placement) {
        if (c == '/') {
            if (file != 8) return text({"rank ", number(rank + 1), " holds ", number(file), " squares, not 8"});
            // Refused here, before a negative rank could be used to index the array.
            if (--rank < 0) return "more than 8 ranks";
            file = 0;
        } else if (c >= '1' && c <= '8') {
            // A count can overshoot: "p8" reaches file 9 and is refused.
            file += c - '0';
            if (file > 8) return text({"rank ", number(rank + 1), " holds more than 8 squares"});
        } else if (PIECE_LETTERS.find(c) != std::string_view::npos) {
            // Tested before the write: at file 8 the letter would land on the next rank's a-file,
            // or beyond the array when on rank 8.
            if (file >= 8) return text({"rank ", number(rank + 1), " holds more than 8 squares"});
            squares[8 * rank + file++] = c;
        } else {
            return text({"'", std::string_view(&c, 1), "' is neither a piece letter nor a count of empty squares"});
        }
    }
    // The text ended early: stopping at rank index 2 means that 6 ranks were given.
    if (rank > 0) return text({number(8 - rank), " ranks, not 8"});
    if (file != 8) return text({"rank 1 holds ", number(file), " squares, not 8"});
    return "";
}

// Kings, pawns and what promotions could have added, for one side (letters of its case).
std::string count_problem(const std::array<char, 64>& squares, u8 colour) {
    // Takes the white letter and shifts it to lower case for Black, so 'K' counts 'k'.
    auto count = [&](char white_letter) {
        const char letter = colour == WHITE ? white_letter : char(white_letter - 'A' + 'a');
        return int(std::count(squares.begin(), squares.end(), letter));
    };
    const char* side = side_name(colour);
    const int kings = count('K'), pawns = count('P');
    if (kings == 0) return text({side, " has no king"});
    if (kings > 1) return text({side, " has ", number(kings), " kings"});
    if (pawns > 8) return text({side, " has ", number(pawns), " pawns"});
    // Every piece beyond the starting set was a pawn once.
    const int promoted = std::max(0, count('Q') - 1) + std::max(0, count('R') - 2) + std::max(0, count('B') - 2) +
                         std::max(0, count('N') - 2);
    // With 7 pawns one promotion is possible: two queens pass (1 > 1 is false), three do not (2 >
    // 1). Each kind is floored at zero above, so a missing rook does not make up for an extra
    // queen.
    if (promoted > 8 - pawns)
        return text({side, " has more pieces than ", number(pawns), " pawns left room to promote"});
    return "";
}

// The letters may come in any order. The flags must match the board because castling generation
// relies on them without looking for king or rook.
std::string castling_problem(std::string_view field, const std::array<char, 64>& squares) {
    if (field == "-") return "";
    struct Right {
        char letter;
        int king, rook;
    };
    // Home squares with a1 = 0: e1 is 4, h1 is 7, e8 is 60, a8 is 56.
    constexpr Right rights[] = {{'K', 4, 7}, {'Q', 4, 0}, {'k', 60, 63}, {'q', 60, 56}};
    for (std::size_t i = 0; i < field.size(); ++i) {
        const char c = field[i];
        const Right* right =
            std::find_if(std::begin(rights), std::end(rights), [&](const Right& r) { return r.letter == c; });
        // Searching from i + 1 finds a later repeat, so "KK" fails at its first letter.
        if (right == std::end(rights) || field.find(c, i + 1) != std::string_view::npos)
            return text({"castling field '", field, "': K, Q, k and q, each at most once, or -"});
        const bool white = c == 'K' || c == 'Q';
        if (squares[right->king] != (white ? 'K' : 'k') || squares[right->rook] != (white ? 'R' : 'r'))
            return text({"castling ", std::string_view(&c, 1), " needs ", side_name(white ? WHITE : BLACK),
                         "'s king on ", square_name(right->king), " and a rook on ", square_name(right->rook)});
    }
    return "";
}

std::string en_passant_problem(std::string_view field, const std::array<char, 64>& squares, u8 side_to_move) {
    if (field == "-") return "";
    const int rank = side_to_move == WHITE ? 5 : 2;  // the square a pawn passed over, counted from 0
    // The length is tested first, so both characters exist when they are read.
    if (field.size() != 2 || file_index(field[0]) < 0 || rank_index(field[1]) != rank)
        return text({"en passant field '", field, "': a square on rank ", number(rank + 1), " with ",
                     side_name(side_to_move), " to move, or -"});
    // For "e6" with White to move the target is 8 * 5 + 4 = 44; the black pawn must stand on 36
    // (e5), and 52 (e7), where it came from, must be empty. With the rank fixed at 5 or 2, both
    // neighbours lie on the board. Whether a pawn can actually capture there is not asked.
    const int target = 8 * rank + file_index(field[0]);
    const int forward = side_to_move == WHITE ? -8 : 8;  // from the target towards the pawn that moved
    const char pawn = side_to_move == WHITE ? 'p' : 'P';
    if (squares[target] != ' ' || squares[target - forward] != ' ' || squares[target + forward] != pawn)
        return text({"en passant on ", field, " needs a ", side_name(side_to_move ^ 1), " pawn on ",
                     square_name(target + forward), " and ", square_name(target), " and ",
                     square_name(target - forward), " empty"});
    return "";
}

}  // namespace

std::string set_up_legal_position(Board& board, std::string_view fen) {
    const std::vector<std::string_view> fields = fields_of(fen);
    if (fields.empty()) return "no position";
    if (fields.size() < 4 || fields.size() > 6)
        return text(
            {number(int(fields.size())),
             " fields, not 4 to 6 (placement, side to move, castling, en passant, and the two counters or not)"});

    std::array<char, 64> squares;
    if (std::string problem = read_placement(fields[0], squares); !problem.empty()) return problem;
    // Exactly one king a side is settled here, before the check test at the end looks for it.
    for (const u8 colour : {WHITE, BLACK})
        if (std::string problem = count_problem(squares, colour); !problem.empty()) return problem;
    // Move generation looks one rank ahead of a pawn, which from the last rank would lead off the
    // board.
    for (int s = 0; s < 64; ++s)
        if ((squares[s] == 'P' || squares[s] == 'p') && (rank_of(s) == 0 || rank_of(s) == 7))
            return text({"a pawn on ", square_name(s), ", a rank where no pawn can stand"});

    if (fields[1] != "w" && fields[1] != "b") return text({"side to move '", fields[1], "', not w or b"});
    const u8 side_to_move = fields[1] == "w" ? WHITE : BLACK;
    if (std::string problem = castling_problem(fields[2], squares); !problem.empty()) return problem;
    if (std::string problem = en_passant_problem(fields[3], squares, side_to_move); !problem.empty()) return problem;
    if (fields.size() >= 5 && !all_digits(fields[4]))
        return text({"halfmove counter '", fields[4], "' is not a number"});
    // A move number made only of zeros is refused, while the halfmove counter may be 0.
    if (fields.size() == 6 && (!all_digits(fields[5]) || fields[5].find_first_not_of('0') == std::string_view::npos))
        return text({"move number '", fields[5], "' is not a number from 1 on"});

    // The engine's reader takes the fields one blank apart.
    std::string line = "position fen ";
    // Only the first four fields are passed on; the counters have been checked as text and go no
    // further.
    for (std::size_t i = 0; i < 4; ++i) {
        line += fields[i];
        line += ' ';
    }
    // From here on the board is written; every earlier return leaves it as it was.
    read_fen(&board, line);
    board.value_white_material = count_material_white(&board);
    board.value_black_material = count_material_black(&board);
    // The king tested is that of the side that has just moved, since a legal move cannot leave it
    // attacked. The colour is a template argument, hence the two calls.
    const bool in_check = side_to_move == WHITE ? king_attacked<BLACK>(&board) : king_attacked<WHITE>(&board);
    if (in_check) return text({"the side not to move (", side_name(side_to_move ^ 1), ") is in check"});
    return "";
}
