/*
 * Builds a message's title key, body key and default picture from a single keyword and passes them
 * to the Message base, which looks the texts up.
 */
#include "frontPage/messages/KeywordMessage.hpp"

namespace qf::frontPage {

namespace {
std::string pictureFile(const std::string& keyword) { return std::string(KeywordMessage::PREFIX) + keyword + ".jpg"; }
}  // namespace

KeywordMessage::KeywordMessage(const std::string& keyword, const std::string& buttonKey, const std::string& imageFile,
                               const std::string& videoAddress, Json bodyArguments)
    : Message(PREFIX + keyword + "_title", PREFIX + keyword, imageFile.empty() ? pictureFile(keyword) : imageFile,
              buttonKey, videoAddress, std::move(bodyArguments)),
      _keyword(keyword) {
  // The base has just set the name to the title key; keyword k replaces it here.
  name = keyword;
}

std::string KeywordMessage::getImageURLFromKeyword(const std::string& keyword) {
  return _IMAGE_DIRECTORY + pictureFile(keyword);
}

}  // namespace qf::frontPage
