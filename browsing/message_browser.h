// SPDX-License-Identifier: MIT
#pragma once

#include "types.h"

#include <functional>
#include <optional>
#include <string>

namespace cartivo {

// Which subject is being read and which of its messages is on show. Texts are Windows-1252;
// "nothing" from next/previous means the display stays as it is.
class MessageBrowser {
public:
    using Loader = std::function<std::string(MessageId)>;

    explicit MessageBrowser(Loader loader = nullptr); // nullptr reads the catalogue

    std::string pick(const SubjectPath& path);
    std::optional<std::string> next();
    std::optional<std::string> previous();

    MessageId mensagem_inicial() const { return mensagem_inicial_; }
    MessageId mensagem_atual() const { return mensagem_atual_; }
    MessageId mensagem_final() const { return mensagem_final_; }

private:
    Loader load_;
    MessageId mensagem_atual_ = 0;
    MessageId mensagem_final_ = 0;
    MessageId mensagem_inicial_ = 0;
};

} // namespace cartivo
