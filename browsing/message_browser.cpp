// SPDX-License-Identifier: MIT
#include "message_browser.h"

#include "message_catalogue.h"
#include "subject_index.h"

namespace cartivo {

MessageBrowser::MessageBrowser(Loader loader)
    : load_(loader ? std::move(loader) : Loader(&load))
{
}

// Each step loads before it commits, so a failing load leaves the state as it was.
std::string MessageBrowser::pick(const SubjectPath& path)
{
    SubjectRange range { mensagem_atual_, mensagem_final_ };
    if (const auto found = resolve(path))
        range = *found;
    std::string text = load_(range.first);
    mensagem_atual_ = range.first;
    mensagem_final_ = range.last;
    mensagem_inicial_ = mensagem_atual_;
    return text;
}

std::optional<std::string> MessageBrowser::next()
{
    if (mensagem_atual_ == mensagem_final_)
        return std::nullopt;
    std::string text = load_(mensagem_atual_ + 1);
    ++mensagem_atual_;
    return text;
}

std::optional<std::string> MessageBrowser::previous()
{
    if (mensagem_atual_ == mensagem_inicial_)
        return std::nullopt;
    std::string text = load_(mensagem_atual_ - 1);
    --mensagem_atual_;
    return text;
}

} // namespace cartivo
