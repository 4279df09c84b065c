// The touch sheet: a dialog laid out for a phone's screen. Where a dialog at its own font does not fit
// the viewport, or the screen is a phone's, the page shows the same elements as a column across the
// screen: the caption as the title bar with its close box, each group under its heading, one row of at
// least 44 pixels per control, the push buttons at the foot, always in view. The elements, their order
// in the page, their roles, names and groups stay as the classic layout has them (dialog.js): only the
// style sheet's geometry (style.css, "touch sheet") and each row's place in the column differ, so the
// dialog's procedure, its keys and what a screen reader says are the same in both.
'use strict';
mergeInto(LibraryManager.library, {
  $vhTouch: function (VH) {
    // A phone's screen: a touch screen whose shorter side is narrower than a tablet's. There the classic
    // layout's check boxes and radio rows (13 to 20 pixels) are too small for a finger, even where the
    // dialog would fit.
    const phoneSide = 600;
    // The smallest dialog font, in pixels, that still reads well; below it a dialog is a sheet.
    const readableFontSize = 11;
    const coarse = window.matchMedia ? window.matchMedia('(pointer: coarse)') : null;

    Object.assign(VH, {
      // Whether the dialog is drawn as the sheet on the screen as it is now: on a phone always; elsewhere
      // where its classic frame does not fit the viewport, or where the C++ side had to draw it in a font
      // below the smallest one that still reads well (to fit a short screen). Down to that size the
      // classic layout keeps every text whole (the dialog's texts step down together until none is cut).
      wantsSheet: function (window_) {
        const root = document.documentElement;
        const width = root.clientWidth, height = root.clientHeight;
        if (coarse && coarse.matches && Math.min(width, height) < phoneSide)
          return true;
        const size = window_.vhClassicSize;
        return window_.vhFontSize < readableFontSize || size[0] > width || size[1] > height;
      },

      // The rows of the sheet in their order: each group as a section in template order (by its first
      // control), its heading first and the groups inside it in their place; the controls of no group in
      // theirs; an edit right under the text that labels it; the push buttons last, at the foot. Frames
      // and lines mark nothing off in the sheet (the sections do), and have no row. Each row's class says
      // how deep it lies, and a heading's that it heads its section.
      sheetRows: function (window_) {
        const controls = Array.from(window_.vhClient.children).filter(function (e) {
          return e.classList.contains('control');
        });
        const at = new Map(controls.map(function (e, i) { return [e, i]; }));
        const framing = function (e) {
          return e.vhKind === VH.kind.Frame || e.vhKind === VH.kind.HorizontalLine || e.vhKind === VH.kind.VerticalLine;
        };
        const buttons = controls.filter(function (e) { return e.vhKind === VH.kind.PushButton; });
        const placed = new Set(buttons);
        controls.forEach(function (e) { if (framing(e)) placed.add(e); });

        const groups = (window_.vhGroups || []).map(function (g) {
          const members = g.handles.map(function (h) { return VH.elements.get(h); }).filter(function (e) {
            return e && at.has(e);
          });
          const heading = members.find(function (e) { return e.getAttribute('aria-label') === g.name; }) || members[0];
          return { parent: g.parent, members: members, heading: heading, children: [],
                   start: Math.min.apply(null, members.map(function (e) { return at.get(e); }).concat([controls.length])) };
        });
        groups.forEach(function (g) {
          if (g.parent >= 0 && groups[g.parent])
            groups[g.parent].children.push(g);
        });
        // A group starts where its first control stands, its inner groups' included.
        const startOf = function (g) {
          return g.children.reduce(function (first, child) { return Math.min(first, startOf(child)); }, g.start);
        };
        const inGroup = new Set();
        groups.forEach(function (g) { g.members.forEach(function (e) { inGroup.add(e); }); });

        const rows = [];
        const put = function (e, depth, heading) {
          if (!e || placed.has(e))
            return;
          placed.add(e);
          rows.push({ element: e, depth: depth, heading: heading });
        };
        const byStart = function (a, b) { return a.at - b.at; };
        const section = function (g, depth) {
          put(g.heading, depth, true);
          const items = g.members.map(function (e) { return { at: at.get(e), element: e }; })
            .concat(g.children.map(function (child) { return { at: startOf(child), group: child }; }))
            .sort(byStart);
          items.forEach(function (item) {
            if (item.group)
              section(item.group, depth + 1);
            else
              put(item.element, depth + 1, false);
          });
        };
        controls.filter(function (e) { return !inGroup.has(e); }).map(function (e) { return { at: at.get(e), element: e }; })
          .concat(groups.filter(function (g) { return g.parent < 0 || !groups[g.parent]; })
            .map(function (g) { return { at: startOf(g), group: g }; }))
          .sort(byStart)
          .forEach(function (item) {
            if (item.group)
              section(item.group, 0);
            else
              put(item.element, 0, false);
          });

        // An edit's label stands right above it.
        controls.forEach(function (edit) {
          const label = edit.vhKind === VH.kind.Edit && edit.getAttribute('aria-labelledby') ?
            document.getElementById(edit.getAttribute('aria-labelledby')) : null;
          const from = rows.findIndex(function (r) { return r.element === label; });
          const to = rows.findIndex(function (r) { return r.element === edit; });
          if (from < 0 || to < 0 || from === to - 1)
            return;
          const row = rows.splice(from, 1)[0];
          row.depth = rows[from < to ? to - 1 : to].depth;
          rows.splice(rows.findIndex(function (r) { return r.element === edit; }), 0, row);
        });
        buttons.forEach(function (e) { rows.push({ element: e, depth: 0, heading: false }); });
        return rows;
      },

      // The sheet's rows take their places once per dialog; the classes only show in the sheet.
      arrangeSheet: function (window_) {
        if (window_.vhRows)
          return;
        window_.vhRows = VH.sheetRows(window_);
        window_.vhRows.forEach(function (row, order) {
          row.element.style.order = order;
          row.element.classList.add('sheet-depth-' + Math.min(row.depth, 3));
          if (row.heading)
            row.element.classList.add('sheet-heading');
        });
        if (window_.vhRows.length)
          window_.vhRows[0].element.classList.add('sheet-first');
        const buttons = window_.vhRows.filter(function (r) { return r.element.vhKind === VH.kind.PushButton; }).length;
        window_.vhClient.style.setProperty('--sheet-buttons', String(Math.max(buttons, 1)));
        // The focus the dialog manager moves stays in view, above the buttons at the foot.
        window_.vhClient.addEventListener('focusin', function (event) {
          if (window_.classList.contains('touch') && event.target !== window_.vhClient &&
              event.target.vhKind !== VH.kind.PushButton)
            event.target.scrollIntoView({ block: 'nearest' });
        });
      },

      // The sheet's layer covers the viewport at the page's own size, whatever the page around it is
      // scaled to (core.js scales the page down where a window is wider than the screen).
      coverViewport: function (layer) {
        const screen = VH.screen();
        const drawn = screen.getBoundingClientRect().width;
        const scale = screen.offsetWidth > 0 && drawn > 0 ? drawn / screen.offsetWidth : 1;
        const root = document.documentElement;
        // The layer's old size must not hold the viewport as wide as it was (a phone turned back would
        // zoom the page out to show it).
        layer.style.width = layer.style.height = '0px';
        // Over an unscaled page the layer stays with the viewport by itself; over a scaled one (whose
        // transform makes a fixed element scroll with it) it is moved to where the page is scrolled to.
        const scaled = Math.abs(scale - 1) > 1e-3;
        layer.style.position = scaled ? 'absolute' : 'fixed';
        layer.style.left = scaled ? (window.scrollX / scale) + 'px' : '0px';
        layer.style.top = scaled ? (window.scrollY / scale) + 'px' : '0px';
        // Never wider or higher than the viewport's own units either: just after a turn a phone may still
        // report the width it had zoomed out to.
        layer.style.width = 'min(100vw, ' + root.clientWidth + 'px)';
        layer.style.height = 'min(100vh, ' + root.clientHeight + 'px)';
        layer.style.transform = scaled ? 'scale(' + (1 / scale) + ')' : '';
      },

      // The dialog laid out for the screen as it is now: the classic layout kept on the screen, or the
      // sheet across it.
      layoutDialog: function (window_) {
        if (!window_ || !window_.vhPlace)
          return;
        const layer = window_.vhLayer;
        const sheet = VH.wantsSheet(window_);
        window_.classList.toggle('touch', sheet);
        layer.classList.toggle('touch-layer', sheet);
        if (sheet) {
          VH.arrangeSheet(window_);
          VH.fit();
          VH.coverViewport(layer);
        } else {
          layer.removeAttribute('style');
          VH.placeClassic(window_);
          VH.fit();
        }
      },

      // Every open dialog again, after the viewport has changed: turned, resized, the keyboard shown.
      relayoutDialogs: function () {
        VH.stack.forEach(function (window_) {
          if (!window_.vhMessageBox)
            VH.layoutDialog(window_);
        });
      },
    });

    // The viewport changes by a resize of the window, the phone being turned, the on-screen keyboard or a
    // pinch; a scroll of the page moves what the sheet must cover. Registered after core.js's own
    // resize listener, so that the page's scale is new when the dialogs are laid out.
    // Once more at the next frame, when the browser has settled the page's scale after a turn.
    let pending = false;
    const again = function () {
      VH.relayoutDialogs();
      if (pending)
        return;
      pending = true;
      requestAnimationFrame(function () {
        pending = false;
        VH.relayoutDialogs();
      });
    };
    window.addEventListener('resize', again);
    window.addEventListener('orientationchange', again);
    window.addEventListener('scroll', again, { passive: true });
    if (window.visualViewport)
      window.visualViewport.addEventListener('resize', again);
    if (coarse && coarse.addEventListener)
      coarse.addEventListener('change', again);
  },
});
