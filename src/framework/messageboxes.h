#pragma once

#include <QString>

namespace purgely {

// Message box codes and answers as the program's windows speak them.
namespace MsgCode {
constexpr int Plain = 0; // OK button, no icon
constexpr int YesNo = 4;
constexpr int Stop = 16;
constexpr int Exclamation = 48;
constexpr int Information = 64;
} // namespace MsgCode

namespace MsgAnswer {
constexpr int Ok = 1;
constexpr int Yes = 6;
constexpr int No = 7;
} // namespace MsgAnswer

// Shows a message and waits for the user's answer. Windows talk to this seam
// instead of QMessageBox so that tests can answer and see what was asked.
class MessageBoxes
{
public:
    virtual ~MessageBoxes() = default;
    // An empty title stands for the program's own title.
    virtual int showMessage(const QString &text, int code = MsgCode::Plain,
                            const QString &title = {}) = 0;
};

class QtMessageBoxes final : public MessageBoxes
{
public:
    int showMessage(const QString &text, int code, const QString &title) override;
};

} // namespace purgely
