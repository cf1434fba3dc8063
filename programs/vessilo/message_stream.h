#pragma once
// The batch import names itself in its messages; the front door's user typed `vessilo`.
// A stream that passes lines on to another and renames the program at their start.

#include <cstdio>

namespace vessilo::front_door {

class MessageStream {
  public:
    explicit MessageStream(std::FILE* target);
    ~MessageStream();  // flushes what is left
    MessageStream(const MessageStream&) = delete;
    MessageStream& operator=(const MessageStream&) = delete;

    std::FILE* file() const { return file_; }  // falls back to the target where none opens

  private:
    std::FILE* target_;
    std::FILE* file_;
};

}  // namespace vessilo::front_door
