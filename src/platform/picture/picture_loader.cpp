#include "platform/picture/picture_loader.hpp"

#include <cstdint>
#include <span>
#include <utility>

#include "platform/display/image_codec.hpp"

namespace qf {

PictureLoader::~PictureLoader() { transfer_.cancel(); }

void PictureLoader::unload() {
  transfer_.cancel();
  transfer_ = {};
  picture_.reset();
  url_.clear();
}

bool PictureLoader::load(net::HttpClient& http, const std::string& url, Loaded onLoaded, Failed onFailed) {
  unload();
  if (url.empty() || !http.isAllowed(url)) return false;
  url_ = url;
  // The callbacks run only while this load is current: a new load or unload() cancels the
  // transfer first, and the destructor does too, so `this` is alive whenever they run.
  auto fail = [onFailed](const std::string& why) {
    if (onFailed) onFailed(why);
  };
  net::HttpCallbacks cb;
  cb.onComplete = [this, onLoaded = std::move(onLoaded), fail](int status, const std::string& body) {
    if (status < 200 || status > 299) return fail("status " + std::to_string(status));
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(body.data());
    BitmapDataPtr decoded = decodeImage(std::span<const std::uint8_t>(bytes, body.size()));
    if (!decoded) return fail("not a picture");
    picture_ = decoded;
    if (onLoaded) onLoaded(decoded);
  };
  cb.onIoError = fail;
  cb.onSecurityError = fail;
  transfer_ = http.send(net::HttpRequest::get(url, net::RequestKind::Content), std::move(cb));
  return true;
}

}  // namespace qf
