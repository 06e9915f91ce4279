/*
 * Builds the listed program kinds and each surface variant with the desktop header and, where the
 * context accepts it, the embedded one, expecting a non-zero id each time.
 */
#include <gtest/gtest.h>

#include <epoxy/gl.h>

#include <string>

#include "engine/render/gl/GLProgram.h"
#include "engine/render/gl/GLTestContext.h"

namespace Engine::Testing {
namespace {

class GLProgramTest : public GLTest {};

// The programs keep to what GLSL 3.30 and GLSL ES 3.00 share, so phones compile what desktops do.
TEST_F(GLProgramTest, EveryProgramBuildsForDesktopAndEmbeddedGLSL) {
    // This extension lets a desktop context compile GLSL ES 3.00; without it the embedded pass is
    // left out.
    const bool es = epoxy_has_gl_extension("GL_ARB_ES3_compatibility");
    for (bool desktop : {true, false}) {
        if (!desktop && !es) continue;
        const std::string header = GL::ShaderHeader(desktop);
        for (GL::ProgramKind kind :
             {GL::ProgramKind::Sky, GL::ProgramKind::UI, GL::ProgramKind::Lines, GL::ProgramKind::Depth}) {
            GL::Program p = GL::BuildProgram(kind, 0, header);
            EXPECT_NE(p.id, 0u) << "kind " << static_cast<int>(kind) << (desktop ? " desktop" : " es");
            GL::DestroyProgram(p);
        }
        // Each number below the limit is one variant, and the failure message prints it.
        for (uint32_t features = 0; features < GL::kSurfaceVariants; ++features) {
            GL::Program p = GL::BuildProgram(GL::ProgramKind::Surface, features, header);
            EXPECT_NE(p.id, 0u) << "surface " << features << (desktop ? " desktop" : " es");
            GL::DestroyProgram(p);
        }
    }
    // The skip comes last, so the desktop programs have been checked by then.
    if (!es) GTEST_SKIP() << "no GLSL ES 3.00 in this context";
}

}  // namespace
}  // namespace Engine::Testing
