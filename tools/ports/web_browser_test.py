#!/usr/bin/python3
"""The seven programs' pages in Debian's headless Chromium.

tools/ports/web_browser_test.py SITE REFERENCE SAMPLE
  SITE       the built gallery (build-web/web)
  REFERENCE  NAME/frame-NNNNNN.png: each program run headless with no input
  SAMPLE     a 128x128 bitmap for heightwire's file picker

For each program's page: it loads without console errors or warnings, its
first frames on the canvas are the program's own (the canvas matches one of
the headless frames), a held key (or the painting mouse) changes the picture
where the program has such a control while waiting changes it less, and
Escape ends the program with exit code 0. Prints frames per second of each.

Then the input example's page with scripted game pads (navigator.getGamepads
replaced before the page loads) and typed text: at each step, a pad plugged
in with buttons held and its sticks and triggers moved (one stick inside the
dead zone), unplugged, and another plugged in that takes the freed number,
the canvas is exactly a frame of the same build run headless with
tools/ports/input-pads.script.

Then the sound example's page: no sound is scheduled on its Web Audio context
before the first key, and from that key on each frame's mix is, the key's
sound heard in it.
"""
import functools
import http.server
import os
import shutil
import sys
import tempfile
import threading
import time
import traceback

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys

# What each program's page must show beyond loading, drawing and ending:
#   hold      a key held for a second that moves the picture
#   press     a key pressed once that moves the picture
#   paint     the left button dragged over the map paints it
#   exact     with no input the canvas is one headless frame pixel for pixel
#             (the page gives the headless seed); otherwise the share of
#             pixels that a part following the real clock may change (the
#             frame counter, exhaust smoke puffed every so many milliseconds)
#   pick      the program starts with a message box and a file picker
#   lock      a click on the picture locks the pointer
#   full      Alt+Enter puts the picture full screen and back
PROGRAMS = [
    ('isomap', dict(hold=Keys.ARROW_RIGHT, exact=True)),
    ('isoedit', dict(paint=True, exact=True)),
    ('tanks', dict(hold=Keys.ARROW_UP, pixels=0.02, lock=True)),
    ('bumpcube', dict(pixels=0.005, full=True)),
    ('heightwire', dict(pick=True, hold=Keys.ARROW_DOWN, exact=True)),
    ('heightedit', dict(press=Keys.ARROW_RIGHT, exact=True)),
    ('wavegrid', dict(exact=True)),
]
REFERENCE_FRAMES = 180

# The frames of tools/ports/input-pads.script, which web.sh runs as REFERENCE/input-pads.
PAD_REFERENCE_FRAMES = 9

# Before any of the page's scripts: the browser's game pads are the test's.
FAKE_GAMEPADS = r"""
window.__pads = [];
Object.defineProperty(navigator, 'getGamepads', { value: function () { return window.__pads.slice(); }, configurable: true });
// A pad in the standard mapping at the browser's index: the button numbers held, four axes, two trigger values.
window.__plug = function (index, held, axes, triggers) {
  const buttons = [];
  for (let i = 0; i < 17; ++i) buttons.push({ pressed: held.indexOf(i) >= 0, value: held.indexOf(i) >= 0 ? 1 : 0 });
  buttons[6] = { pressed: triggers[0] > 0.5, value: triggers[0] };
  buttons[7] = { pressed: triggers[1] > 0.5, value: triggers[1] };
  window.__pads[index] = { index: index, id: 'scripted pad', connected: true, mapping: 'standard',
    axes: axes, buttons: buttons, timestamp: performance.now() };
};
window.__unplug = function (index) { window.__pads[index] = null; };
"""

# In the page: snapshots of the canvas kept by name, rows compared there.
PAGE_HELPERS = r"""
window.__snaps = window.__snaps || {};
// Read through a copy, so that the page's own canvas is never read back.
window.__readable = function (w, h) {
  return new OffscreenCanvas(w, h).getContext('2d', { willReadFrequently: true });
};
window.__snap = function (name) {
  const c = document.getElementById('canvas');
  const copy = window.__readable(c.width, c.height);
  copy.drawImage(c, 0, 0);
  window.__snaps[name] = { w: c.width, h: c.height, data: copy.getImageData(0, 0, c.width, c.height).data,
    frames: window.atelier ? window.atelier.frames : 0 };
};
// Rows of two snapshots (or pixel arrays of one size) that differ.
window.__rowsDiffer = function (a, b, w, h) {
  let n = 0;
  const stride = w * 4;
  for (let y = 0; y < h; ++y) {
    const o = y * stride;
    for (let x = 0; x < stride; ++x)
      if (a[o + x] !== b[o + x]) { ++n; break; }
  }
  return n;
};
"""

COMPARE_WITH_REFERENCE = r"""
const [name, count, done] = [arguments[0], arguments[1], arguments[arguments.length - 1]];
const snap = window.__snaps['first'];
let best = { frame: 0, differ: snap.h, pixels: -1 };
(async function () {
  const ctx = window.__readable(snap.w, snap.h);
  // The picture shown is that of the last frame presented, or of one just after.
  const last = Math.min(count, snap.frames + 3);
  for (let f = 1; f <= last; ++f) {
    const url = '/reference/' + name + '/frame-' + String(f).padStart(6, '0') + '.png';
    const reply = await fetch(url);
    if (!reply.ok) break;
    const bitmap = await createImageBitmap(await reply.blob(),
      { colorSpaceConversion: 'none', premultiplyAlpha: 'none' });
    if (bitmap.width !== snap.w || bitmap.height !== snap.h) { done({ error: 'size ' + bitmap.width + 'x' + bitmap.height }); return; }
    ctx.drawImage(bitmap, 0, 0);
    const data = ctx.getImageData(0, 0, snap.w, snap.h).data;
    let pixels = 0;
    for (let i = 0; i < data.length; i += 4)
      if (data[i] !== snap.data[i] || data[i + 1] !== snap.data[i + 1] || data[i + 2] !== snap.data[i + 2]) ++pixels;
    if (best.pixels < 0 || pixels < best.pixels)
      best = { frame: f, differ: window.__rowsDiffer(snap.data, data, snap.w, snap.h), pixels: pixels };
    if (pixels === 0) break;
  }
  best.rows = snap.h;
  best.width = snap.w;
  done(best);
})().catch(function (e) { done({ error: String(e) }); });
"""


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


def serve(root):
    handler = functools.partial(QuietHandler, directory=root)
    server = http.server.ThreadingHTTPServer(('127.0.0.1', 0), handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


def start_browser(profile):
    options = webdriver.ChromeOptions()
    options.binary_location = '/usr/bin/chromium'
    for flag in ('--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
                 '--disable-background-networking', '--disable-component-update', '--disable-sync',
                 '--user-data-dir=' + profile, '--window-size=1280,1100'):
        options.add_argument(flag)
    if os.geteuid() == 0:
        options.add_argument('--no-sandbox')
    options.set_capability('goog:loggingPrefs', {'browser': 'ALL'})
    driver = webdriver.Chrome(service=Service('/usr/bin/chromedriver'), options=options)
    # A loaded machine decodes the reference frames slowly.
    driver.set_script_timeout(120)
    return driver


def wait_for(what, condition, timeout=30):
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        value = condition()
        if value:
            return value
        time.sleep(0.05)
    raise AssertionError('timed out waiting for ' + what)


def frames(driver):
    return driver.execute_script('return window.atelier ? window.atelier.frames : 0')


def rows_between(driver, a, b):
    return driver.execute_script(
        'const a = window.__snaps[arguments[0]], b = window.__snaps[arguments[1]];'
        'return window.__rowsDiffer(a.data, b.data, a.w, a.h);', a, b)


def canvas_point(driver, fx, fy):
    """Offsets from the canvas element's centre of the back-buffer point at fractions fx, fy."""
    box = driver.execute_script(
        'const c = document.getElementById("canvas"); const r = c.getBoundingClientRect();'
        'const s = Math.min(r.width / c.width, r.height / c.height);'
        'return [c.width * s, c.height * s];')
    return int((fx - 0.5) * box[0]), int((fy - 0.5) * box[1])


def pick_file(driver, sample):
    box = wait_for('the message box', lambda: driver.find_elements(By.CSS_SELECTOR, 'dialog.atelier-dialog'))[0]
    assert box.find_element(By.TAG_NAME, 'h2').text == 'ATTENTION', box.text
    time.sleep(0.3)
    assert frames(driver) == 0, 'the program went on before the message box was answered'
    box.find_element(By.TAG_NAME, 'button').click()
    picker = wait_for('the file picker', lambda: driver.find_elements(By.CSS_SELECTOR, 'input.atelier-file'))[0]
    picker.send_keys(sample)


def check_program(driver, base, name, case, sample, figures):
    driver.get_log('browser')  # what an earlier page left
    driver.get(base + '/site/play.html?' + name + '&ATELIER_SEED=1')
    driver.execute_script(PAGE_HELPERS)
    if case.get('pick'):
        pick_file(driver, sample)
    canvas = driver.find_element(By.ID, 'canvas')
    if case.get('paint'):
        # A program that redraws on events only: one pointer move draws it.
        ActionChains(driver).move_to_element_with_offset(canvas, *canvas_point(driver, 0.0, 0.0)).perform()
    wait_for(name + "'s first frames", lambda: frames(driver) >= 1)
    driver.execute_script('window.__snap("first")')

    best = driver.execute_async_script(COMPARE_WITH_REFERENCE, name, REFERENCE_FRAMES)
    assert 'error' not in best, best
    assert best['frame'] > 0, 'no headless frame of %s to compare with' % name
    share = best['pixels'] / (best['rows'] * best['width'])
    figures['match'] = 'frame %d, %d rows and %d pixels (%.2f%%) differ' % (
        best['frame'], best['differ'], best['pixels'], 100 * share)
    if case.get('exact'):
        assert best['differ'] == 0, 'the canvas is no headless frame: ' + figures['match']
    else:
        assert share <= case['pixels'], 'the canvas is too far from every headless frame: ' + figures['match']

    start_frames, start = frames(driver), time.monotonic()
    time.sleep(2)
    figures['fps'] = (frames(driver) - start_frames) / (time.monotonic() - start)

    if case.get('hold') or case.get('press'):
        canvas.click()
        time.sleep(0.3)
        driver.execute_script('window.__snap("before")')
        time.sleep(1)
        driver.execute_script('window.__snap("idle")')
        chain = ActionChains(driver).key_down(case.get('hold') or case['press'])
        chain.pause(1 if case.get('hold') else 0.1).key_up(case.get('hold') or case['press']).perform()
        time.sleep(0.5)
        driver.execute_script('window.__snap("after")')
        idle, moved = rows_between(driver, 'before', 'idle'), rows_between(driver, 'idle', 'after')
        figures['key'] = '%d rows changed by the key, %d by waiting' % (moved, idle)
        assert moved > idle and moved > 0, 'the key did not change the picture: ' + figures['key']
        assert driver.execute_script('return window.scrollX + window.scrollY') == 0, 'the page scrolled'

    if case.get('lock'):
        ActionChains(driver).move_to_element(canvas).click().perform()
        wait_for('the pointer lock', lambda: driver.execute_script(
            'return document.pointerLockElement === document.getElementById("canvas")'), timeout=5)

    if case.get('full'):
        def alt_enter():
            ActionChains(driver).key_down(Keys.ALT).key_down(Keys.ENTER).key_up(Keys.ENTER).key_up(Keys.ALT).perform()
        alt_enter()
        wait_for('full screen', lambda: driver.execute_script(
            'return document.fullscreenElement && document.fullscreenElement.id === "stage"'), timeout=5)
        alt_enter()
        wait_for('the end of full screen', lambda: driver.execute_script('return !document.fullscreenElement'),
                 timeout=5)

    if case.get('paint'):
        here = canvas_point(driver, 0.35, 0.4)
        ActionChains(driver).move_to_element_with_offset(canvas, *here).pause(0.3).perform()
        driver.execute_script('window.__snap("before")')
        away = canvas_point(driver, 0.45, 0.45)
        ActionChains(driver).move_to_element_with_offset(canvas, *away).pause(0.2) \
            .move_to_element_with_offset(canvas, *here).pause(0.3).perform()
        driver.execute_script('window.__snap("idle")')
        ActionChains(driver).click_and_hold().move_to_element_with_offset(canvas, *away).pause(0.2) \
            .release().move_to_element_with_offset(canvas, *here).pause(0.3).perform()
        driver.execute_script('window.__snap("after")')
        idle, painted = rows_between(driver, 'before', 'idle'), rows_between(driver, 'idle', 'after')
        figures['paint'] = '%d rows painted, %d changed by moving alone' % (painted, idle)
        assert idle == 0 and painted > 0, 'the mouse did not paint: ' + figures['paint']
        # With no event the program waits: no frame is drawn.
        waiting = frames(driver)
        time.sleep(1)
        assert frames(driver) == waiting, 'frames went on with no event'

    # An instant tap: down and up inside one frame must still end the program.
    ActionChains(driver).key_down(Keys.ESCAPE).key_up(Keys.ESCAPE).perform()
    code = wait_for('the end of ' + name, lambda: driver.execute_script(
        'return window.atelier.exitCode === null ? null : [window.atelier.exitCode]'), timeout=10)
    assert code == [0], 'exit code %r' % code

    problems = [e['message'] for e in driver.get_log('browser') if e['level'] in ('SEVERE', 'WARNING')]
    assert not problems, 'console: ' + '; '.join(problems)


def check_pads(driver, base, figures):
    driver.get_log('browser')
    driver.execute_cdp_cmd('Page.addScriptToEvaluateOnNewDocument', {'source': FAKE_GAMEPADS})
    driver.get(base + '/site/play.html?input&ATELIER_SEED=1')
    driver.execute_script(PAGE_HELPERS)
    wait_for("input's first frames", lambda: frames(driver) >= 1)
    driver.execute_script('document.getElementById("canvas").focus()')

    def matches(step, frame_wanted):
        time.sleep(0.5)
        driver.execute_script('window.__snap("first")')
        best = driver.execute_async_script(COMPARE_WITH_REFERENCE, 'input-pads', PAD_REFERENCE_FRAMES)
        assert 'error' not in best, best
        figures[step] = 'frame %d, %d rows differ' % (best['frame'], best['differ'])
        assert best['differ'] == 0, step + ': the canvas is no headless frame: ' + figures[step]
        assert best['frame'] in frame_wanted, step + ': the canvas is the wrong frame: ' + figures[step]

    ActionChains(driver).send_keys('a\u00e9').perform()
    driver.execute_script('window.__plug(0, [0, 4], [0.1, 0.1, 0.6, 0], [0.05, 1.0])')
    matches('plugged', (3,))
    driver.execute_script('window.__unplug(0)')
    matches('unplugged', (4, 5, 6))
    driver.execute_script('window.__plug(1, [3], [-1, 0, 0, 0], [0, 0])')
    matches('plugged again', (8, 9))

    ActionChains(driver).key_down(Keys.ESCAPE).key_up(Keys.ESCAPE).perform()
    code = wait_for('the end of input', lambda: driver.execute_script(
        'return window.atelier.exitCode === null ? null : [window.atelier.exitCode]'), timeout=10)
    assert code == [0], 'exit code %r' % code
    problems = [e['message'] for e in driver.get_log('browser') if e['level'] in ('SEVERE', 'WARNING')]
    assert not problems, 'console: ' + '; '.join(problems)


def check_sound(driver, base, figures):
    """The sound example's page: nothing is scheduled before the first key (the
    browser allows sound only then); after it every frame's mix is scheduled on
    the page's Web Audio context, the key's sound among it."""
    driver.get_log('browser')
    driver.get(base + '/site/play.html?sound&ATELIER_SEED=1')
    wait_for("sound's first frames", lambda: frames(driver) >= 10)
    state = lambda: driver.execute_script('return [window.atelier.audioFrames, window.atelier.audioPeak]')
    assert state()[0] == 0, 'sound was scheduled before any key: %r' % state()
    driver.execute_script('document.getElementById("canvas").focus()')
    ActionChains(driver).send_keys('1').perform()
    wait_for('the first scheduled sound', lambda: state()[1] > 5000, timeout=10)
    start, shown = state()[0], frames(driver)
    time.sleep(1)
    scheduled, shown = state()[0] - start, frames(driver) - shown
    figures['scheduled'] = '%d of %d frames\' sound scheduled, loudest %d' % (scheduled, shown, state()[1])
    # Each frame's mix, but for those left out while the context ran more than 40 ms behind.
    assert scheduled >= shown * 3 // 4, figures['scheduled']
    ActionChains(driver).key_down(Keys.ESCAPE).key_up(Keys.ESCAPE).perform()
    code = wait_for('the end of sound', lambda: driver.execute_script(
        'return window.atelier.exitCode === null ? null : [window.atelier.exitCode]'), timeout=10)
    assert code == [0], 'exit code %r' % code
    problems = [e['message'] for e in driver.get_log('browser') if e['level'] in ('SEVERE', 'WARNING')]
    assert not problems, 'console: ' + '; '.join(problems)


def main():
    site, reference, sample = (os.path.abspath(a) for a in sys.argv[1:4])
    root = tempfile.mkdtemp(prefix='atelier-web-test.')
    os.symlink(site, os.path.join(root, 'site'))
    os.symlink(reference, os.path.join(root, 'reference'))
    server = serve(root)
    base = 'http://127.0.0.1:%d' % server.server_address[1]
    only = os.environ.get('ATELIER_WEB_PROGRAMS', '').split()
    passed = failed = 0
    driver = start_browser(os.path.join(root, 'profile'))
    try:
        for name, case in PROGRAMS:
            if only and name not in only:
                continue
            figures = {}
            try:
                check_program(driver, base, name, case, sample, figures)
                passed += 1
                print('PASS %-10s %5.1f fps; %s' % (name, figures['fps'],
                      '; '.join(figures[k] for k in ('match', 'key', 'paint') if k in figures)))
            except Exception:
                failed += 1
                print('FAIL %-10s %s' % (name, figures))
                traceback.print_exc()
        if not only or 'input' in only:
            figures = {}
            try:
                check_pads(driver, base, figures)
                passed += 1
                print('PASS %-10s game pads and text: %s' % ('input', '; '.join(figures.values())))
            except Exception:
                failed += 1
                print('FAIL %-10s %s' % ('input', figures))
                traceback.print_exc()
        if not only or 'sound' in only:
            figures = {}
            try:
                check_sound(driver, base, figures)
                passed += 1
                print('PASS %-10s Web Audio: %s' % ('sound', '; '.join(figures.values())))
            except Exception:
                failed += 1
                print('FAIL %-10s %s' % ('sound', figures))
                traceback.print_exc()
    finally:
        driver.quit()
        server.shutdown()
        shutil.rmtree(root, ignore_errors=True)
    print('web pages: %d passed, %d failed' % (passed, failed))
    return 1 if failed else 0


if __name__ == '__main__':
    sys.exit(main())
