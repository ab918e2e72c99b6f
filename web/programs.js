// The seven programs as the gallery and the program pages show them.
const ATELIER_PROGRAMS = [
  {
    name: 'isomap', title: 'isomap: an isometric tile map',
    technique: 'A 10x10 diamond map drawn from one tile picture held inside the program, culled against the screen and drawn back to front.',
    controls: [['Arrow keys', 'scroll the view'], ['Escape', 'quit']],
    french: [['Exemple 01 - Map2D isométrique', 'the window title: example 01, isometric 2D map']],
  },
  {
    name: 'isoedit', title: 'isoedit: an isometric map editor',
    technique: 'A 256x128 map painted with a brush; painting water fits coast pieces around it; a minimap follows every painted cell; it redraws only when an event arrives.',
    controls: [['Arrow keys', 'scroll the map'], ['Page Up / Page Down', 'choose the tile'],
      ['Mouse wheel', 'brush size 1 to 15'], ['Left button', 'paint'], ['Tab (held)', 'free the mouse'],
      ['Escape', 'quit']],
    french: [['TAB pour liberer la souris', 'Tab frees the mouse'],
      ['Molette de la souris pour changer la taille du pinceau', 'the mouse wheel changes the brush size'],
      ['Echap pour quitter', 'Escape quits']],
  },
  {
    name: 'tanks', title: 'tanks: top-down tanks',
    technique: 'Tank types read from data folders, rotated textured quads with hard shadows, exhaust smoke and braking dust as fading particles, a camera that follows and clamps.',
    controls: [['Up', 'accelerate'], ['Down', 'brake'], ['Left / Right', 'turn the hull'],
      ['Mouse left / right', 'turn the turret (click the picture first: it locks the pointer)'],
      ['Page Up / Page Down', 'choose the driven tank'], ['Escape', 'quit']],
    french: [['Chacal, Frelon, Lynx, Mammouth, Sanglier, Taureau…', 'the tank types: jackal, hornet, lynx, mammoth, boar, bull'],
      ['Fiche de char, taille du chassis, image de la tourelle', 'the fields of each Data folder\u2019s Info.Tank: tank sheet, hull size, turret picture']],
  },
  {
    name: 'bumpcube', title: 'bumpcube: a bump-mapped cube',
    technique: 'A texture lit per pixel from a height map by a circling light, written into the texture every frame, on the faces of a turning perspective-correct cube over a wave grid.',
    controls: [['Escape', 'quit']],
    french: [['FPS :', 'frames per second']],
  },
  {
    name: 'heightwire', title: 'heightwire: a heightmap wireframe',
    technique: 'The grey levels of a 128x128 bitmap chosen in a requester, shown as an isometric wire mesh.',
    controls: [['Arrow keys', 'move the picture'], ['Escape', 'quit'],
      ['At start', 'choose a bitmap: one of the samples, or a 128x128 .bmp of your own']],
    french: [['ATTENTION / Choissisez un bitmap de 128x128', 'warning: choose a 128x128 bitmap (spelt as the original spells it)'],
      ['Ouvrir un *.bmp', 'open a .bmp file']],
  },
  {
    name: 'heightedit', title: 'heightedit: a height-point editor',
    technique: 'A 10x10 isometric grid of points whose heights are raised and lowered with the keypad.',
    controls: [['Arrow keys', 'move the selection one point per press'],
      ['Keypad + / -', 'raise and lower the selected point while held'], ['Escape', 'quit']],
    french: [['Dim Map.World(x:y) / Z value :', 'the selected point and its height (these two are not French)']],
  },
  {
    name: 'wavegrid', title: 'wavegrid: a wave grid',
    technique: 'A 40x40 isometric wire mesh moved by two cosine waves.',
    controls: [['Escape', 'quit']],
    french: [],
  },
];
// Examples with a page of their own, not shown in the gallery.
const ATELIER_EXAMPLE_PAGES = [
  {
    name: 'input', title: 'input: keyboard, mouse and game pads',
    technique: 'The keyboard, mouse and game pad snapshots shown live, and a line of typed text.',
    controls: [['Any key, button or pad', 'shown held, pressed and let go'], ['Typing', 'the typed line; Backspace rubs out'],
      ['Tab (held)', 'free the mouse'], ['Escape', 'quit']],
    french: [],
  },
  {
    name: 'sound', title: 'sound: sound effects, volume, pan and voices',
    technique: 'Four sound effects played on keys through Web Audio, overlapping voices, a looped hum, volume and pan. The browser starts sound at the first click or key.',
    controls: [['1, 2, 3', 'play a sound'], ['H', 'start and stop the hum'], ['Up, Down', 'volume'],
      ['Left, Right', 'pan'], ['Space', 'stop every sound'], ['Escape', 'quit']],
    french: [],
  },
];
// Every program that fails to start says so in French.
const ATELIER_START_FAILURE = ['Erreur / Impossible d\u2019initialiser DirectX', 'error: the display could not be started'];

// Fills a <dl> with [term, meaning] pairs: the controls, the French texts.
function atelierFillTerms(dl, pairs) {
  for (const [term, meaning] of pairs) {
    const dt = document.createElement('dt');
    dt.textContent = term;
    const dd = document.createElement('dd');
    dd.textContent = meaning;
    dl.appendChild(dt);
    dl.appendChild(dd);
  }
}
