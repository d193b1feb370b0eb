// Every error the library raises derives from tavlo::Error, so an application can catch
// them all at once or one kind at a time. what() is the message.
#pragma once

#include <stdexcept>
#include <string>

namespace tavlo {

class Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

#define TAVLO_ERROR_KIND(Name)                 \
    class Name : public Error {                \
    public:                                    \
        using Error::Error;                    \
    }

// A property path with too many parts, or a point or result that is not exactly a pair.
TAVLO_ERROR_KIND(WrongNumberOfValuesError);
// A name or entry that a property map or record does not hold.
TAVLO_ERROR_KIND(MissingKeyError);
// An attribute that a widget of the attribute form does not hold.
TAVLO_ERROR_KIND(MissingAttributeError);
// A point or grid cell with fewer elements than needed.
TAVLO_ERROR_KIND(MissingIndexError);
// A path through a single value, or z-order numbers that cannot be compared.
TAVLO_ERROR_KIND(TypeError);
// A value of the right kind but unusable content (a malformed colour text, a negative pause).
TAVLO_ERROR_KIND(ValueError);
TAVLO_ERROR_KIND(ZeroDivisionError);
// A property the widget refuses; the message is exactly the one the widget gives.
TAVLO_ERROR_KIND(PropertyRefusedError);
// Tk refused a call; the message is the Tcl result text.
TAVLO_ERROR_KIND(ToolkitError);
// A picture file that is missing or cannot be decoded; the message names the path.
TAVLO_ERROR_KIND(ImageError);
// A picture file that does not exist: an image error of its own kind, so a caller can tell
// a missing file from an unreadable one.
class FileNotFoundError : public ImageError {
public:
    using ImageError::ImageError;
};
TAVLO_ERROR_KIND(NotImplementedError);
// Hardware layers: the message names the pin, bus address or device and the reason.
TAVLO_ERROR_KIND(GpioError);
TAVLO_ERROR_KIND(BusError);
TAVLO_ERROR_KIND(DeviceError);

#undef TAVLO_ERROR_KIND

}  // namespace tavlo
