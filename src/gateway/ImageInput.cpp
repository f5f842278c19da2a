#include "gateway/ImageInput.h"

#include "core/image/ImageComposer.h"
#include "core/image/ImageDecoder.h"
#include "core/workspace/UComon.h"
#include "core/workspace/Workspace.h"

#include <QFileInfo>

namespace zz::gateway {

QByteArray imageOfInput(const QString& input) {
    if (!QFileInfo(input).isDir())
        return image::readBankFile(input);
    // The same file names the program uses for the active configuration.
    UComon state;
    state.ProjectDir = input;
    Set_Files(state);
    return image::Compose_Image({state.ParGenFile, state.EnableFunctionsFile, state.TranslateTableFile});
}

} // namespace zz::gateway
