// Looking words up in the instruction table.
#include "instructions.h"

const AsmForm* asm_form_of(uint16_t word, bool xo)
{
    // The first form that fits wins; the table lists the shorter way of
    // writing a word first. No word fits a form of both tables.
    for (const AsmForm& form : asm_table::forms) {
        if ((word & ~asm_field_mask(form)) == form.word)
            return &form;
    }
    if (xo) {
        for (const AsmForm& form : asm_table::xo_forms) {
            if ((word & ~asm_field_mask(form)) == form.word)
                return &form;
        }
    }
    return nullptr;
}

std::string_view asm_keyword_text(AsmKind kind)
{
    for (const AsmKeyword& keyword : asm_table::keywords) {
        if (keyword.kind == kind)
            return keyword.text;
    }
    return {};
}
